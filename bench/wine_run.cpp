/*
 * Ties a temporary folder and the Wine prefix inside it to one object's lifetime.
 */
#include "wine_run.h"

#include <filesystem>

#include "support/process.h"
#include "support/windows_build.h"

WineRun::WineRun() : folder_(TemporaryDirectory()), prefix_(folder_ + "/wine") {
    try {
        MakeWinePrefix(prefix_);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the folder is removed here.
        std::filesystem::remove_all(folder_);
        throw;
    }
}

WineRun::~WineRun() {
    // Wine has to end first: its server uses the prefix inside this folder.
    EndWine(prefix_);
    std::filesystem::remove_all(folder_);
}

Command WineRun::CommandFor(const std::string &executable,
                            const std::vector<std::string> &arguments) const {
    return WindowsCommand(executable, arguments, {}, prefix_);
}
