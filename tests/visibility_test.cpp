// Frames only while someone can see them: the real program draws nothing while its window is
// iconified or wholly covered, and draws again as soon as it shows. Its frames are counted at
// their swaps (support/swap_counter.cpp, preloaded into it).

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/geometry.h"
#include "support/image.h"
#include "support/process.h"
#include "support/program.h"
#include "support/program_test.h"
#include "support/window_manager.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

// How long the process's threads have waited for a processor so far, in seconds, from the
// kernel's scheduler statistics (/proc/PID/task/TID/schedstat: time run, time waited, slices).
double WaitedToRun(pid_t pid) {
    double waited = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::istringstream in(ReadFile(task.path().string() + "/schedstat"));
        long long run = 0, wait = 0;
        if (in >> run >> wait) waited += static_cast<double>(wait) * 1e-9;
    }
    return waited;
}

// s without a frame, in which the program and its X server could run: it has stopped drawing.
const double kStillFor = 0.3;
// The share of that time that they may have waited for a processor: more, and they may have been
// kept from drawing rather than stopped, as on a loaded machine.
const double kWaitedAtMost = 0.1;
const double kWatchFor = 1.0;  // s more without one: it stays stopped
const long kFramesAgain = 10;  // frames drawn once the window shows again

class Visibility : public ProgramTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
        if (TestingTheWindowsBuild()) {
            GTEST_SKIP() << "the frames are counted at the native OpenGL library's swaps, which "
                            "Wine's own GL loader calls past the preloaded counter";
        }
        directory_ = TemporaryDirectory();
        count_path_ = directory_ + "/swaps";
    }
    void TearDown() override {
        ProgramTest::TearDown();
        if (!directory_.empty()) std::filesystem::remove_all(directory_);
    }

    void Start(bool under_window_manager) {
        if (under_window_manager) window_manager_ = std::make_unique<WindowManager>(display_);
        // A sanitized program checks that its runtime is the first library loaded: the counter
        // comes before it here, harmlessly.
        const char *asan = std::getenv("ASAN_OPTIONS");
        program_ = std::make_unique<Program>(
            std::vector<std::string>{},
            std::vector<std::string>{
                "LD_PRELOAD=" SWAP_COUNTER_PATH, "ILUMINACAO_SWAP_COUNT=" + count_path_,
                std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"});
        window_ = ShownWindow(*program_);
        ASSERT_NE(window_, 0u);
        CaptureLaterFrame(display_, window_, 1);
        ASSERT_GT(Swaps(), 0) << "no frame counted";
    }

    long Swaps() {
        const std::string bytes = ReadFile(count_path_);
        long count = 0;
        if (bytes.size() >= sizeof count)
            bytes.copy(reinterpret_cast<char *>(&count), sizeof count);
        return count;
    }

    // Both the program's and its X server's waits for a processor.
    double Waited() { return WaitedToRun(program_->Pid()) + WaitedToRun(TestXServer()->Pid()); }

    // Whether no frame is drawn for kStillFor while the program and its X server could run;
    // then none for kWatchFor.
    void ExpectNoMoreFrames(const std::string &while_what) {
        long last = Swaps();
        auto still_since = std::chrono::steady_clock::now();
        double waited_then = Waited();
        const bool stopped = WaitUntil([&] {
            const long now = Swaps();
            const auto t = std::chrono::steady_clock::now();
            const double still = std::chrono::duration<double>(t - still_since).count();
            const double waited = Waited() - waited_then;
            if (now != last || waited > kWaitedAtMost * std::max(still, kStillFor)) {
                last = now;
                still_since = t;
                waited_then = Waited();
                return false;
            }
            return still >= kStillFor;
        });
        ASSERT_TRUE(stopped) << "frames go on while " << while_what << ": " << Swaps();
        const long before = Swaps();
        std::this_thread::sleep_for(std::chrono::duration<double>(kWatchFor));
        EXPECT_EQ(Swaps(), before) << "frames drawn while " << while_what;
        EXPECT_TRUE(program_->Running()) << program_->Stderr();
    }

    void ExpectFramesAgain(const std::string &after) {
        const long before = Swaps();
        EXPECT_TRUE(WaitUntil([&] { return Swaps() >= before + kFramesAgain; }))
            << "no frames after " << after;
        const Image frame = CaptureLaterFrame(display_, window_);
        EXPECT_GT(frame.width, 0) << "nothing to see after " << after;
    }

    bool Viewable() {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window_, &attributes) &&
               attributes.map_state == IsViewable;
    }

    std::string directory_, count_path_;
};

// Iconified as a task bar's button does it, then shown again as it does that.
TEST_F(Visibility, IconifiedDrawsNothingAndShownAgainDrawsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(XIconifyWindow(display_, window_, DefaultScreen(display_)));
        XSync(display_, False);
        ASSERT_TRUE(WaitUntil([&] { return !Viewable(); })) << "the window was not iconified";
        ASSERT_NO_FATAL_FAILURE(ExpectNoMoreFrames("the window is iconified"));
        XMapRaised(display_, window_);
        XSync(display_, False);
        ASSERT_TRUE(WaitUntil([&] { return Viewable(); })) << "the window was not shown again";
        ExpectFramesAgain("the window was shown again");
    }
}

// Covered whole by another window (with no compositing, X says so), then uncovered.
TEST_F(Visibility, WhollyCoveredDrawsNothingAndUncoveredDrawsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    const Geometry screen = ScreenGeometry(display_);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    const Window cover = XCreateWindow(
        display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned int>(screen.width),
        static_cast<unsigned int>(screen.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);
    ASSERT_NO_FATAL_FAILURE(ExpectNoMoreFrames("the window is covered"));
    XUnmapWindow(display_, cover);
    XSync(display_, False);
    ExpectFramesAgain("the window was uncovered");
    XDestroyWindow(display_, cover);
}

}  // namespace
