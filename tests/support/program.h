// The real program, started as a user starts it, with its output caught and its window found.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/process.h"

// A command line to start instead of the built program, and variables to set for it.
struct Command {
    std::vector<std::string> words;
    std::vector<std::string> environment;  // NAME=value, over this process's environment
};

class Program {
  public:
    // Starts the program under test with the given arguments on $DISPLAY, with the NAME=value
    // entries given over this process's environment: the native build, or the Windows build
    // under Wine when the tests run against that (support/windows_build.h).
    explicit Program(const std::vector<std::string> &arguments = {},
                     const std::vector<std::string> &environment = {});
    // Starts another build of the program, or any other program, as given.
    explicit Program(const Command &command);
    ~Program();  // kills it if it still runs
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The program's top-level window, once the server shows it; 0 if none in time, and then
    // why in *why: no window at all, one never shown, or the program's end.
    Window WaitForWindow(Display *display, double seconds = kPatienceSeconds,
                         std::string *why = nullptr);

    // Waits for the process to end: its exit status, or -1 if it did not end in time, or
    // 128 + the signal that killed it.
    int WaitForExit(double seconds = kPatienceSeconds);
    bool Running();
    // Sends the signal to the process started and to all that it started.
    void Kill(int signal);
    // The process that made the window, once WaitForWindow has found it, for reading its /proc
    // entries: the program itself, also where a launcher starts it (Wine's); until then the
    // process started.
    pid_t Pid() const { return window_maker_ > 0 ? window_maker_ : pid_; }

    std::string Stdout() const;
    std::string Stderr() const;

  private:
    void Start(const Command &command);

    std::string directory_;    // its output, removed with the object
    std::string wine_prefix_;  // under Wine, the run's own prefix, in directory_
    pid_t pid_ = -1;           // leads a process group of its own
    pid_t window_maker_ = -1;
    int status_ = -1;
    std::string stdout_path_, stderr_path_;
};
