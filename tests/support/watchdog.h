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

// The watchdog fires this share of the way to the time limit, leaving the rest for it to say
// where the test was and to end it, however loaded the machine.
const double kWatchdogShare = 0.9;

// Starts a thread that, kWatchdogShare of `time_limit` seconds from now, prints how long the
// test has run and the steps under way, ends the X server (the process `x_server`, called
// `x_server_name`) so that whatever waits in an X call gets the connection's end, and ends this
// process with status 1 if that has not ended it already. The tests' main starts it with the
// time limit that CTest passes.
void StartWatchdog(double time_limit, pid_t x_server, const std::string &x_server_name);
