// A run of a Windows program under Wine, in a Wine prefix (Wine's C: drive and registry) of
// its own in a folder of its own, copied from the one made once for the build: no Wine server
// is shared with another run. Wine is ended and the folder removed with the object.
#pragma once

#include <string>
#include <vector>

#include "support/program.h"

class WineRun {
  public:
    WineRun();
    ~WineRun();
    WineRun(const WineRun &) = delete;
    WineRun &operator=(const WineRun &) = delete;

    const std::string &Folder() const { return folder_; }  // for the run's own files
    // The command that starts the .exe with these arguments in this run's prefix.
    Command CommandFor(const std::string &executable,
                       const std::vector<std::string> &arguments = {}) const;

  private:
    std::string folder_, prefix_;
};
