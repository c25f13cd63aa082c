// What the arrows do to a real window run by the program's own loop, with and without a window
// manager: Up goes full screen, Down brings back the window as it opened.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "platform/glut.h"
#include "support/geometry.h"
#include "support/process.h"
#include "support/test_window.h"
#include "support/window_manager.h"
#include "support/x_server_test.h"

namespace {

// The arrows on a real window, run by the program's own loop. Keys that the toolkit reads in one
// batch of events are handled one after another, and the window requests they make are carried
// out only after the whole batch: each step presses its keys in one such batch.
struct ArrowStep {
    std::vector<int> keys;
    bool full_screen;  // afterwards: full screen, or as the window opened
};

struct ArrowsCase {
    std::string name;
    std::vector<ArrowStep> steps;
};

void PrintTo(const ArrowsCase &c, std::ostream *os) { *os << c.name; }

// The state of a run, for the toolkit's timer callback, which takes no pointer.
struct ArrowsRun {
    Display *display = nullptr;
    Window window = 0;
    Geometry opened{}, screen{}, expected{};
    std::vector<ArrowStep> steps;
    size_t next = 0;
    std::string pressed;
    std::chrono::steady_clock::time_point deadline, there_since;
    bool there = false;
    bool under_window_manager = false;
};
ArrowsRun *run = nullptr;

const auto kStaysFor = std::chrono::milliseconds(150);

// Polls the window until it has stayed where the step wants it for a while, then presses the
// next step's keys; leaves the loop after the last step.
void Tick(int) {
    ArrowsRun &r = *run;
    const auto now = std::chrono::steady_clock::now();
    if (r.next > 0) {
        const Geometry g = WindowGeometry(r.display, r.window);
        if (g != r.expected) {
            r.there = false;
        } else if (!r.there) {
            r.there = true;
            r.there_since = now;
        }
        const bool settled = r.there && now - r.there_since >= kStaysFor;
        if (!settled && now < r.deadline) {
            glutTimerFunc(5, Tick, 0);
            return;
        }
        EXPECT_TRUE(settled) << "after " << r.pressed << "the window is " << ToString(g) << ", not "
                             << ToString(r.expected);
        if (r.under_window_manager) {
            EXPECT_EQ(HasState(r.display, r.window, "_NET_WM_STATE_FULLSCREEN"),
                      r.steps[r.next - 1].full_screen)
                << "after " << r.pressed << "the window manager's idea of full screen";
        }
    }
    if (r.next == r.steps.size()) {
        glutLeaveMainLoop();
        return;
    }
    const ArrowStep &step = r.steps[r.next++];
    for (int key : step.keys) {
        arrow_keys(key, 0, 0);
        r.pressed += key == GLUT_KEY_UP ? "Up " : key == GLUT_KEY_DOWN ? "Down " : "other ";
    }
    r.pressed += "| ";
    r.expected = step.full_screen ? r.screen : r.opened;
    r.there = false;
    // Bounded against a hang only (support/process.h): a loaded machine may take its time.
    r.deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(kPatienceSeconds));
    glutTimerFunc(5, Tick, 0);
}

class Arrows : public XServerTest,
               public ::testing::WithParamInterface<std::tuple<ArrowsCase, bool>> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(XServerTest::SetUp());
        if (std::get<1>(GetParam())) {
            window_manager_ = std::make_unique<WindowManager>(display_);
        }
    }
    void TearDown() override {
        window_manager_.reset();
        XServerTest::TearDown();
    }
    std::unique_ptr<WindowManager> window_manager_;
};

TEST_P(Arrows, UpGoesFullScreenAndDownBringsBackTheWindowAsItOpened) {
    OpenTestWindow();
    ArrowsRun r;
    r.display = display_;
    r.window = TestWindow();
    r.opened = WindowGeometry(display_, r.window);
    r.screen = ScreenGeometry(display_);
    r.steps = std::get<0>(GetParam()).steps;
    r.under_window_manager = std::get<1>(GetParam());
    EXPECT_EQ(r.opened.width, 700);
    EXPECT_EQ(r.opened.height, 500);
    ASSERT_NE(r.screen, r.opened);
    run = &r;

    // As the program's start-up sets the loop up.
    init();
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutSpecialFunc(arrow_keys);
    glutIdleFunc(display);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutTimerFunc(0, Tick, 0);
    glutMainLoop();
    run = nullptr;
    EXPECT_EQ(r.next, r.steps.size());
}

const int kUp = GLUT_KEY_UP, kDown = GLUT_KEY_DOWN;

INSTANTIATE_TEST_SUITE_P(
    , Arrows,
    ::testing::Combine(
        ::testing::Values(
            ArrowsCase{"Up", {{{kUp}, true}}},
            ArrowsCase{"UpTwice", {{{kUp}, true}, {{kUp}, true}}},
            ArrowsCase{"DownWhenNotFullScreen", {{{kDown}, false}, {{kDown}, false}}},
            ArrowsCase{"UpDownDownUp",
                       {{{kUp}, true}, {{kDown}, false}, {{kDown}, false}, {{kUp}, true}}},
            ArrowsCase{"OtherSpecialKeysKeepFullScreen",
                       {{{kUp}, true},
                        {{GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_F1, GLUT_KEY_HOME}, true}}},
            ArrowsCase{"UpAndDownAtOnce", {{{kUp, kDown}, false}, {{kUp}, true}}},
            ArrowsCase{"DownAndUpAtOnce", {{{kDown, kUp}, true}, {{kDown}, false}}},
            ArrowsCase{"FullScreenThenDownAndUpAtOnce",
                       {{{kUp}, true}, {{kDown, kUp}, true}, {{kDown}, false}}},
            ArrowsCase{"UpDownUpAtOnce", {{{kUp, kDown, kUp}, true}, {{kDown}, false}}}),
        ::testing::Values(false, true)),
    [](const ::testing::TestParamInfo<std::tuple<ArrowsCase, bool>> &info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) ? "_UnderOpenbox" : "_NoWindowManager");
    });

}  // namespace
