// The watchdog (support/watchdog.h) on a test that hangs in an X call: a client keeps the X server
// grabbed, as Window Maker's crash dialog did, and the test asks the server something.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
// X's headers after GoogleTest's: X's None macro would clash with names of its own.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/process.h"
#include "support/watchdog.h"
#include "support/x_server.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const double kWatchdogSeconds = 2;  // the hanging run's, from the grab on: short for the test
const char kHangHere[] = "ILUMINACAO_WATCHDOG_TEST_HANGS=1";

// In the test's run of its own: grabs its X server from one connection, then asks it about the
// root window from another, which never returns while the grab lasts.
void HangInAnXCall() {
    Display *holder = OpenDisplay();
    Display *asker = OpenDisplay();
    if (holder == nullptr || asker == nullptr) _exit(4);
    XGrabServer(holder);
    XSync(holder, False);
    const PrivateXServer *server = TestXServer();
    StartWatchdog(kWatchdogSeconds, server->Pid(), server->Name());
    const Step step("asking about the root window while another client holds the server");
    XWindowAttributes attributes;
    XGetWindowAttributes(asker, DefaultRootWindow(asker), &attributes);
    _exit(5);  // the call returned: nothing hung
}

// The test runs itself again, this binary started afresh as CTest starts a test (a fork of this
// process would copy its threads' locks but not its threads), with no time limit of CTest's and
// told to hang.
TEST(Watchdog, EndsATestHungInAnXCallSayingWhereItWas) {
    if (std::getenv("ILUMINACAO_WATCHDOG_TEST_HANGS")) HangInAnXCall();
    const std::string folder = TemporaryDirectory();
    const std::string output = folder + "/stderr";
    const pid_t child =
        Spawn({"/proc/self/exe", "--gtest_filter=Watchdog.EndsATestHungInAnXCallSayingWhereItWas"},
              EnvironmentWith({kHangHere}), "", output);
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
    EXPECT_THAT(said,
                HasSubstr("  the test Watchdog.EndsATestHungInAnXCallSayingWhereItWas (for "));
    EXPECT_THAT(said, HasSubstr("  asking about the root window while another client holds the "
                                "server (for "));
    EXPECT_THAT(said, HasSubstr("Watchdog: ending the X server :"));
    // Xlib's word when the connection ends under a call: the call ended with the server, and
    // the process with it, not the watchdog's last resort.
    EXPECT_THAT(said, HasSubstr("X connection to :"));
    EXPECT_THAT(said, Not(HasSubstr("still runs without its X server")));
}

}  // namespace
