// keyboard and arrow_keys called as the toolkit calls them: the mode and flag each key leaves,
// Esc's exit, and what the arrows do to a real window, with and without a window manager.

#include "app/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/camera.h"
#include "app/frame.h"
#include "platform/glut.h"
#include "support/program.h"
#include "support/test_window.h"
#include "support/x_server_test.h"

namespace {

struct Key {
    bool special;  // through arrow_keys, else keyboard
    int code;
};
Key Char(unsigned char c) { return {false, c}; }
Key Special(int code) { return {true, code}; }

void Press(const std::vector<Key> &keys) {
    for (const Key &k : keys) {
        if (k.special) {
            arrow_keys(k.code, 0, 0);
        } else {
            keyboard(static_cast<unsigned char>(k.code), 0, 0);
        }
    }
}

struct KeysCase {
    std::string name;
    int flag_before;
    std::vector<Key> keys;
    int mode, flag;
};

void PrintTo(const KeysCase &c, std::ostream *os) { *os << c.name; }

class Keys : public ::testing::TestWithParam<KeysCase> {
  protected:
    // Up and Down call the toolkit, which needs a window.
    void SetUp() override { OpenTestWindow(); }
};

TEST_P(Keys, LeaveModeAndFlag) {
    const KeysCase &c = GetParam();
    LuzAmbEhMax = c.flag_before;
    Press(c.keys);
    EXPECT_EQ(ModoDeIluminacao, c.mode);
    EXPECT_EQ(LuzAmbEhMax, c.flag);
}

// Every key that must do nothing is pressed in the diffuse mode with the white ambient on, where
// any mode key would clear the flag and "a" or "e" would change the mode too.
const std::vector<Key> kDiffuseWhite = {Char('d'), Char('1')};
std::vector<Key> After(std::vector<Key> first, const std::vector<Key> &then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    , Keys,
    ::testing::Values(
        KeysCase{"NoKey", 0, {}, ModoAmbiente, 0},  // the start-up state
        KeysCase{"D", 0, {Char('d')}, ModoDifuso, 0},
        KeysCase{"E", 0, {Char('e')}, ModoEspecular, 0},
        KeysCase{"EThenA", 0, {Char('e'), Char('a')}, ModoAmbiente, 0},
        KeysCase{"OneInAmbient", 0, {Char('1')}, ModoAmbiente, 1},
        KeysCase{"OneTwice", 0, {Char('1'), Char('1')}, ModoAmbiente, 0},
        KeysCase{"OneOnAnyOtherFlagValue", 7, {Char('1')}, ModoAmbiente, 0},
        KeysCase{"OneInDiffuse", 0, kDiffuseWhite, ModoDifuso, 1},
        KeysCase{"OneInSpecularTwice", 0, {Char('e'), Char('1'), Char('1')}, ModoEspecular, 0},
        KeysCase{"SameModeClearsTheFlag", 0, After(kDiffuseWhite, {Char('d')}), ModoDifuso, 0},
        KeysCase{"OtherModeClearsTheFlag", 0, After(kDiffuseWhite, {Char('e')}), ModoEspecular, 0},
        KeysCase{"AmbientClearsTheFlag", 0, After(kDiffuseWhite, {Char('a')}), ModoAmbiente, 0},
        KeysCase{"UpperCaseAndOtherCharacters", 0,
                 After(kDiffuseWhite,
                       {Char('A'), Char('D'), Char('E'), Char('0'), Char('2'), Char('9'), Char('b'),
                        Char('f'), Char('q'), Char(' '), Char('\r'), Char('\t'), Char(0), Char(26),
                        Char(28), Char(127), Char(0xE1), Char(0xFF)}),
                 ModoDifuso, 1},
        // Special codes equal character codes: Left is that of "d", Right of "f", F1 of 1.
        KeysCase{"SpecialKeys", 0,
                 After(kDiffuseWhite,
                       {Special(GLUT_KEY_LEFT), Special(GLUT_KEY_RIGHT), Special(GLUT_KEY_F1),
                        Special(GLUT_KEY_F12), Special(GLUT_KEY_PAGE_UP), Special(GLUT_KEY_HOME),
                        Special(GLUT_KEY_INSERT)}),
                 ModoDifuso, 1},
        KeysCase{"UpIsNotE", 0, After(kDiffuseWhite, {Special(GLUT_KEY_UP)}), ModoDifuso, 1},
        KeysCase{"DownIsNotG", 0, After(kDiffuseWhite, {Special(GLUT_KEY_DOWN)}), ModoDifuso, 1}),
    [](const ::testing::TestParamInfo<KeysCase> &info) { return info.param.name; });

TEST(KeysDeathTest, EscExitsAtOnceWithStatusZeroAndNoMessage) {
    EXPECT_EXIT(keyboard(27, 0, 0), ::testing::ExitedWithCode(0), "^$");
}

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
        EXPECT_EQ(glutGet(GLUT_FULL_SCREEN), r.steps[r.next - 1].full_screen ? 1 : 0)
            << "after " << r.pressed << "the toolkit's own idea of full screen";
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
    r.deadline = now + std::chrono::seconds(5);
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
