// The watchdog (support/watchdog.h) on a test that hangs in an X call: a client keeps the X server
// grabbed, as Window Maker's crash dialog did, and the test asks the server something.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
// X's headers after GoogleTest's: X's None macro would clash with names of its own.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/watchdog.h"
#include "support/x_server.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const double kWatchdogSeconds = 2;  // the hanging process's whole time, short for the test

// In a process of its own, with an X server of its own: grabs the server from one connection,
// then asks it about the root window from another, which never returns while the grab lasts.
[[noreturn]] void HangInAnXCall(const std::string &output) {
    const int err = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, 2) < 0) _exit(3);
    const PrivateXServer server;
    server.UseInThisProcess();
    Display *holder = OpenDisplay();
    Display *asker = OpenDisplay();
    if (holder == nullptr || asker == nullptr) _exit(4);
    XGrabServer(holder);
    XSync(holder, False);
    StartWatchdog(kWatchdogSeconds, server.Pid(), server.Name());
    const Step step("asking about the root window while another client holds the server");
    XWindowAttributes attributes;
    XGetWindowAttributes(asker, DefaultRootWindow(asker), &attributes);
    _exit(5);  // the call returned: nothing hung
}

TEST(Watchdog, EndsATestHungInAnXCallSayingWhereItWas) {
    const std::string folder = TemporaryDirectory();
    const std::string output = folder + "/stderr";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) HangInAnXCall(output);
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    const std::string said = ReadFile(output);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(ended) << "the hung process never ended; it said: " << said;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << "not status 1 but " << (WIFEXITED(status) ? "status " : "signal ")
        << (WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)) << "; it said: " << said;
    EXPECT_THAT(said, HasSubstr("Watchdog: the test has run"));
    EXPECT_THAT(said, HasSubstr("  asking about the root window while another client holds the "
                                "server (for "));
    EXPECT_THAT(said, HasSubstr("Watchdog: ending the X server :"));
    // Xlib's word when the connection ends under a call: the call ended with the server, and
    // the process with it, not the watchdog's last resort.
    EXPECT_THAT(said, HasSubstr("X connection to :"));
    EXPECT_THAT(said, Not(HasSubstr("still runs without its X server")));
}

}  // namespace
