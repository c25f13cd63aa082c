// The watchdog (support/watchdog.h) on a test that hangs in an X call: a client keeps the X server
// grabbed, as Window Maker's crash dialog did, and the test asks the server something. The test
// binary is run as CTest runs a test, with a time limit, so that the watchdog is the one that the
// tests' main starts from it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
// X's headers after GoogleTest's: X's None macro would clash with names of its own.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/process.h"
#include "support/watchdog.h"
#include "support/x_server.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The hanging run's time limit: short for the test, and long enough that the watchdog, which
// fires a tenth of it before, is seen to fire before the limit however late its thread wakes on a
// loaded machine.
const double kTimeLimit = 10;
const char kHangHere[] = "ILUMINACAO_WATCHDOG_TEST_HANGS=1";

// In the test's run of its own: grabs its X server from one connection, then asks it about the
// root window from another, which never returns while the grab lasts.
void HangInAnXCall() {
    Display *holder = OpenDisplay();
    Display *asker = OpenDisplay();
    if (holder == nullptr || asker == nullptr) _exit(4);
    XGrabServer(holder);
    XSync(holder, False);
    const Step step("asking about the root window while another client holds the server");
    XWindowAttributes attributes;
    XGetWindowAttributes(asker, DefaultRootWindow(asker), &attributes);
    _exit(5);  // the call returned: nothing hung
}

// The test runs itself again, this binary started afresh as CTest starts a test, with a time
// limit as CTest passes it (a fork of this process would copy its threads' locks but not its
// threads), and told to hang.
TEST(Watchdog, EndsATestHungInAnXCallSayingWhereItWas) {
    if (std::getenv("ILUMINACAO_WATCHDOG_TEST_HANGS")) HangInAnXCall();
    const std::string folder = TemporaryDirectory();
    const std::string output = folder + "/stderr";
    const pid_t child =
        Spawn({"/proc/self/exe", "--gtest_filter=Watchdog.EndsATestHungInAnXCallSayingWhereItWas",
               "--time-limit=" + std::to_string(kTimeLimit)},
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
    // Fired a little before the limit, as the watchdog measured it from its start: never
    // before its share of the limit has gone, and at the limit CTest would have killed the test
    // first, with no word.
    std::smatch fired;
    ASSERT_TRUE(std::regex_search(said, fired,
                                  std::regex("Watchdog: the test has run ([0-9.]+) s of its time "
                                             "limit of ([0-9.]+) s; it is in:\n")))
        << said;
    const double fired_at = std::stod(fired[1]);
    EXPECT_EQ(std::stod(fired[2]), kTimeLimit);
    EXPECT_GE(fired_at, kWatchdogShare * kTimeLimit - 0.01);  // printed to hundredths
    EXPECT_LT(fired_at, kTimeLimit) << "the watchdog fired only at the time limit";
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
