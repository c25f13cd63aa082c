// Starting other programs for the tests and the benchmarks, cleaning up after them, and waiting
// for what they do.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A new folder under /tmp, for one test's files; the caller removes it.
std::string TemporaryDirectory();

std::string ReadFile(const std::string &path);

// The file that a shell would run for the command name; throws if there is none.
std::string FindOnPath(const std::string &name);

// This process's environment, with the given NAME=value entries set or replaced.
std::vector<std::string> EnvironmentWith(const std::vector<std::string> &changes);

// Starts words[0] (found on $PATH) with stdin from /dev/null and stdout and stderr into the
// given files (/dev/null if empty), and the environment given (this process's if empty).
// If pass_fd is not -1, the child gets that file descriptor as its fd 3. The child gets
// SIGTERM if this process dies first, so that nothing a test started outlives it. With
// own_group the child leads a new process group, whose id is its pid: whatever it starts stays
// in that group, even once reparented, and can be found and signalled with it.
pid_t Spawn(std::vector<std::string> words, const std::vector<std::string> &environment,
            const std::string &out, const std::string &err, int pass_fd = -1,
            bool own_group = false);

// A command run to its end: its exit status (-1 if it did not exit), and what it printed.
struct Finished {
    int status = -1;
    std::string out, err;
};

// Runs words[0] (found on $PATH) as Spawn starts it, with the NAME=value entries given over this
// process's environment, and waits for its end. The tests' one way to run a command.
Finished RunCommand(const std::vector<std::string> &words,
                    const std::vector<std::string> &changes = {});

// How long a wait for something that comes within a second or two on a quiet machine may last
// before the tests call it missing: a bound against a hang only, so generous. The steps that
// take 0.1-0.5 s on a quiet machine took up to 20 times as long at a load of 250 on 15 cores,
// and five to seven times as long again in the sanitized build.
const double kPatienceSeconds = 120;

// Calls done() every few milliseconds until it returns true (true) or the time is up (false).
// While it waits, the watchdog (support/watchdog.h) knows the wait by the file and line that
// called it.
bool WaitUntil(const std::function<bool()> &done, double seconds = kPatienceSeconds,
               const char *file = __builtin_FILE(), int line = __builtin_LINE());
