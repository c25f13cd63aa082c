#include "support/program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/process.h"
#include "support/top_level_windows.h"
#include "support/watchdog.h"
#include "support/windows_build.h"

Program::Program(const std::vector<std::string> &arguments,
                 const std::vector<std::string> &environment)
    : directory_(TemporaryDirectory()) {
    if (!TestingTheWindowsBuild()) {
        std::vector<std::string> words = {ILUMINACAO_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        Start({words, environment});
        return;
    }
    // The destructor does not run for an object whose constructor throws, so the folder with the
    // half-made prefix is removed here.
    try {
        wine_prefix_ = directory_ + "/wine";
        MakeWinePrefix(wine_prefix_);
        Start(WindowsProgramCommand(arguments, environment, wine_prefix_));
    } catch (...) {
        std::filesystem::remove_all(directory_);
        throw;
    }
}

Program::Program(const Command &command) : directory_(TemporaryDirectory()) { Start(command); }

void Program::Start(const Command &command) {
    stdout_path_ = directory_ + "/stdout";
    stderr_path_ = directory_ + "/stderr";
    // The last argument makes the child lead its own process group, which Kill relies on.
    pid_ = Spawn(command.words, EnvironmentWith(command.environment), stdout_path_, stderr_path_,
                 -1, true);
}

Program::~Program() {
    if (Running()) {
        Kill(SIGKILL);
        // Reaps the killed child, and lets it end before its folder is removed.
        WaitForExit();
    }
    // The prefix lies inside directory_, so Wine is ended before the folder goes.
    if (!wine_prefix_.empty()) EndWine(wine_prefix_);
    std::filesystem::remove_all(directory_);
}

bool Program::Running() {
    // Once reaped, the pid may belong to another process, so waitpid must not be called on it
    // again.
    if (status_ != -1) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // An exit with status 3 gives 3; an end by SIGKILL, signal 9, gives 137. Neither can be
        // -1, which marks a child not yet reaped.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int Program::WaitForExit(double seconds) {
    const Step step("waiting until the program ends");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

// A negative pid addresses the whole process group.
void Program::Kill(int signal) { kill(-pid_, signal); }

std::string Program::Stdout() const { return ReadFile(stdout_path_); }
std::string Program::Stderr() const { return ReadFile(stderr_path_); }

Window Program::WaitForWindow(Display *display, double seconds, std::string *why) {
    const Step step("waiting until the program's window shows");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool made = false;
    while (std::chrono::steady_clock::now() < deadline && Running()) {
        for (Window w : TopLevelWindows(display, pid_)) {
            made = true;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, w, &attributes) &&
                attributes.map_state == IsViewable) {
                window_maker_ = CreatorPid(display, w);
                return w;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (why != nullptr) {
        std::ostringstream s;
        if (!Running()) {
            s << "the program ended, status " << status_ << ", before its window was shown";
        } else if (made) {
            s << "the program made its window, but it was not shown in " << seconds << " s";
        } else {
            s << "the program made no window in " << seconds << " s";
        }
        *why = s.str();
    }
    return 0;
}
