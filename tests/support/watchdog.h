// The tests' watchdog. A test that hangs, in an X call that never returns (a client keeps the
// server grabbed) or in any other wait, is ended before its time limit runs out with a line that
// says which test it was and where the test support was, instead of being killed by CTest
// having said nothing.
#pragma once

#include <sys/types.h>

#include <string>

// A step of the test support, named for the watchdog for as long as the object lives. Steps
// nest: the watchdog names all that are under way, the outermost first.
class Step {
  public:
    explicit Step(std::string what);
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;
};

// Starts a thread that, `seconds` from now, prints the steps under way, ends the X server (the
// process `x_server`, called `x_server_name`) so that whatever waits in an X call gets the
// connection's end, and ends this process with status 1 if that has not ended it already.
void StartWatchdog(double seconds, pid_t x_server, const std::string &x_server_name);
