#include "support/x_server.h"

#include <X11/Xauth.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "support/process.h"

namespace {

const int CookieBytes = 16;  // MIT-MAGIC-COOKIE-1's length
// Bounds against a hang only: Xvfb takes connections, and ends on SIGTERM, within a fraction of a
// second on a quiet machine.
const auto StartTimeout = std::chrono::duration<double>(kPatienceSeconds);
const auto EndTimeout = std::chrono::duration<double>(kPatienceSeconds);

// An authority file with one cookie for any host and any display number: the server reads
// every cookie in it, and clients find it whatever number the server takes.
void WriteAuthority(const std::string &path) {
    char cookie[CookieBytes];
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(cookie, sizeof cookie)) throw std::runtime_error("cannot read /dev/urandom");
    char protocol[] = "MIT-MAGIC-COOKIE-1";
    char empty[] = "";
    Xauth entry{};
    entry.family = FamilyWild;
    entry.address = empty;
    entry.number = empty;
    entry.name = protocol;
    entry.name_length = sizeof protocol - 1;
    entry.data = cookie;
    entry.data_length = sizeof cookie;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    const bool written = XauWriteAuth(file, &entry) == 1;
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

// Xvfb, having closed the pipe before it took connections, has ended or is ending: how, if it
// has within the patience of the tests; *reaped says whether it is gone.
std::string HowItEnded(pid_t pid, bool *reaped) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + EndTimeout;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return "closed its pipe but did not end";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    *reaped = true;
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

const PrivateXServer *test_server = nullptr;

int IgnoreXError(Display *display, XErrorEvent *error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error in the test process, ignored: %s (request %d)\n", text,
                 error->request_code);
    return 0;
}

}  // namespace

PrivateXServer::PrivateXServer(const std::string &screen)
    : directory_(TemporaryDirectory()), authority_(directory_ + "/Xauthority"), owner_(getpid()) {
    WriteAuthority(authority_);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    const std::string log = directory_ + "/Xvfb.log";
    try {
        // -displayfd: the server picks a free number and writes it once it takes connections.
        // No two servers can pick one number: it takes the first whose abstract socket
        // (@/tmp/.X11-unix/XN) it can bind, which the kernel gives to one process only, and
        // passes over each one taken ("server already running" in its log).
        // -noreset: the server would reset when its last client goes, as between two programs
        // that a test starts, and its windows' state with it.
        pid_ = Spawn({"Xvfb", "-displayfd", "3", "-auth", authority_, "-nolisten", "tcp",
                      "-noreset", "-screen", "0", screen},
                     {}, log, log, ready[1]);
    } catch (...) {
        close(ready[0]);
        close(ready[1]);
        std::filesystem::remove_all(directory_);
        throw;
    }
    close(ready[1]);

    // The number, up to the end of its line; the pipe closes early if the server fails.
    std::string number;
    bool complete = false, closed = false;
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    while (!complete && !closed && std::chrono::steady_clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        closed = read(ready[0], &c, 1) != 1;
        complete = !closed && c == '\n';
        if (!complete && !closed) number += c;
    }
    close(ready[0]);
    if (!complete || number.empty()) {
        // How it failed, besides what it printed: its log lists every number it passed over as
        // taken ("server already running"), which alone says nothing of why it did not start.
        bool reaped = false;
        const std::string how = closed
                                    ? HowItEnded(pid_, &reaped)
                                    : "took no connections within " +
                                          std::to_string(static_cast<int>(kPatienceSeconds)) + " s";
        if (!reaped) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        const std::string output = ReadFile(log);
        std::filesystem::remove_all(directory_);
        throw std::runtime_error("Xvfb did not start (" + how + "): " + output);
    }
    name_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
    // A death test's child shares this object but not the server: only the starter ends it.
    if (getpid() != owner_) return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + EndTimeout;
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Xvfb ends at once on SIGTERM. If it does not, say so with what it said, rather
            // than leave the test to its time limit with nothing to show; and fail it.
            std::cerr << "Xvfb " << name_ << " did not end within " << kPatienceSeconds
                      << " s of SIGTERM; its output:\n"
                      << ReadFile(directory_ + "/Xvfb.log") << std::flush;
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            std::filesystem::remove_all(directory_);
            _exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::filesystem::remove_all(directory_);
}

void PrivateXServer::UseInThisProcess() const {
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("XAUTHORITY", authority_.c_str(), 1);
}

const PrivateXServer *TestXServer() { return test_server; }
void SetTestXServer(const PrivateXServer *server) { test_server = server; }

Display *OpenDisplay() {
    XSetErrorHandler(IgnoreXError);
    return XOpenDisplay(nullptr);
}
