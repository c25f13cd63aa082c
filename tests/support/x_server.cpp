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
    bool complete = false;
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    while (!complete && std::chrono::steady_clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(ready[0], &c, 1) != 1) break;
        complete = c == '\n';
        if (!complete) number += c;
    }
    close(ready[0]);
    if (!complete || number.empty()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        const std::string output = ReadFile(log);
        std::filesystem::remove_all(directory_);
        throw std::runtime_error("Xvfb did not start: " + output);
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
