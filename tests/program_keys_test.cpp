// The real program driven from the keyboard, with real key events from the X server, and judged
// by what its window shows: the lighting modes, full screen and back, and the ways it ends.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/desktops.h"
#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/locales.h"
#include "support/look.h"
#include "support/process.h"
#include "support/program.h"
#include "support/program_test.h"
#include "support/properties.h"
#include "support/title.h"
#include "support/top_level_windows.h"
#include "support/window_manager.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

struct KeyStep {
    std::string what;
    std::vector<KeySym> keys;
    Shown shown;
};

TEST_F(DrivenProgram, EachKeyChangesWhatTheNextFramesShow) {
    ASSERT_NO_FATAL_FAILURE(Start(kNoWm));
    const std::vector<KeyStep> steps = {
        {"at start-up", {}, Shown::kFlat},
        {"e", {XK_e}, Shown::kSpecular},
        {"d, after the specular mode", {XK_d}, Shown::kDiffuse},
        {"1", {XK_1}, Shown::kDiffuseWhite},
        {"1 again", {XK_1}, Shown::kDiffuse},
        {"1, then d again", {XK_1, XK_d}, Shown::kDiffuse},
        {"e, then 1", {XK_e, XK_1}, Shown::kSpecularWhite},
        // Left is 100, the code of "d"; Right is 102.
        {"Left, Right, upper-case letters, other keys",
         {XK_Left, XK_Right, XK_A, XK_D, XK_E, XK_2, XK_0, XK_q, XK_space, XK_Return},
         Shown::kSpecularWhite},
        {"a", {XK_a}, Shown::kFlat},
        {"1 in the ambient mode", {XK_1}, Shown::kFlat},
        {"d, after 1 in the ambient mode", {XK_d}, Shown::kDiffuse},
    };
    for (const KeyStep &step : steps) {
        EXPECT_TRUE(Shows(After(step.keys), step.shown)) << "after " << step.what;
    }
    ExpectEscEndsQuietly();
}

// Moved wholly off the screen from outside, then Up and Down: the window comes back as it
// opened and the keys still reach it. On the way, the window must never be put back off the
// screen: under Wine, with no window manager, a window that the program itself moves off the
// screen is unmapped and loses the keyboard for good.
TEST_F(DrivenProgram, DownBringsBackAWindowThatWasOffTheScreenAndTheKeysStillReachIt) {
    ASSERT_NO_FATAL_FAILURE(Start(kNoWm));
    const Geometry off = {-2 * opened_.width, -2 * opened_.height, opened_.width, opened_.height};
    XMoveWindow(display_, window_, off.x, off.y);
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return WindowGeometry(display_, window_) == off; }))
        << "the window was not moved off the screen: "
        << ToString(WindowGeometry(display_, window_));
    ASSERT_TRUE(Focus(display_, window_));

    ExpectUpCoversTheScreen();
    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(display_, window_) == opened_; }))
        << "after Down: " << ToString(WindowGeometry(display_, window_));
    EXPECT_TRUE(Shows(After({XK_e}), Shown::kSpecular)) << "after Down, e";
    ExpectEscEndsQuietly();
}

class UnderEachDesktop : public DrivenProgram, public ::testing::WithParamInterface<Desktop> {
  protected:
    // Down's tests, where the Windows build cannot know where the window opened.
    bool DownDiffersUnderWine() const {
        return TestingTheWindowsBuild() && !GetParam().tells_wine_where_the_window_is;
    }

    // Where the window must open: where the program asks, (0, 0), or under a window manager
    // its frame's corner there, or at the work area's corner where the window manager keeps
    // new windows clear of the panel. The Windows build's window opens where Windows puts it,
    // as with none, but for that (icewm too keeps it clear, as a window that the program
    // placed, but Down's tests do not run there: support/windows_build.h).
    Geometry WhereItMustOpen() {
        if (!GetParam().window_manager ||
            (TestingTheWindowsBuild() && !GetParam().places_clear_of_the_panel)) {
            return OpenedWithoutWindowManager();
        }
        const Geometry area = WorkArea(display_);
        const Geometry frame = FrameGeometry(display_, window_);
        const int x = GetParam().places_clear_of_the_panel ? area.x : 0;
        const int y = GetParam().places_clear_of_the_panel ? area.y : 0;
        return {x + opened_.x - frame.x, y + opened_.y - frame.y, 700, 500};
    }

    void ExpectFullScreen(const std::string &after) {
        EXPECT_TRUE(Settles(ScreenGeometry(display_)))
            << "after " << after << ": " << ToString(Now());
        if (GetParam().does_full_screen) {
            EXPECT_TRUE(HasState(display_, window_, "_NET_WM_STATE_FULLSCREEN"))
                << "after " << after;
        }
    }

    // Moves or resizes the window (the parts of `to` that the mask names), as a user does with
    // the pointer through the window manager, and waits until it is so. The keyboard then
    // goes with the window, as it does for the user: twm gives it to the window under the
    // pointer.
    void ChangeFromOutside(const Geometry &to, unsigned int mask) {
        XWindowChanges changes{};
        changes.x = to.x;
        changes.y = to.y;
        changes.width = to.width;
        changes.height = to.height;
        XConfigureWindow(display_, window_, mask, &changes);
        XSync(display_, False);
        ASSERT_TRUE(WaitUntil([&] {
            const Geometry now = Now();
            return (mask & CWWidth) ? now.width == to.width : now.x != opened_.x;
        })) << "the window was not changed from outside: "
            << ToString(Now());
        ASSERT_TRUE(Focus(display_, window_));
    }

    void ExpectAsItOpened(const std::string &after) {
        EXPECT_TRUE(Settles(opened_))
            << "after " << after << ": " << ToString(Now()) << ", not " << ToString(opened_);
        EXPECT_FALSE(HasState(display_, window_, "_NET_WM_STATE_FULLSCREEN")) << "after " << after;
    }
};

TEST_P(UnderEachDesktop, UpCoversTheScreenAndDownBringsBackTheWindowAsItOpened) {
    if (DownDiffersUnderWine()) GTEST_SKIP() << kMovedWithoutTellingWine;
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    const Geometry screen = ScreenGeometry(display_);
    EXPECT_EQ(opened_, WhereItMustOpen());
    // The diffuse mode with the white ambient, which the "e" that Up's code equals would end.
    EXPECT_TRUE(Shows(After({XK_d, XK_1}), Shown::kDiffuseWhite));
    EXPECT_TRUE(FillsTheWindow(After({})));

    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up");
    Look look = After({});
    EXPECT_EQ(look.width, screen.width);
    EXPECT_EQ(look.height, screen.height);
    EXPECT_TRUE(FillsTheWindow(look));
    EXPECT_TRUE(Shows(look, Shown::kDiffuseWhite));

    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up twice");

    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("Down");
    look = After({});
    EXPECT_EQ(look.width, 700);
    EXPECT_EQ(look.height, 500);
    EXPECT_TRUE(FillsTheWindow(look));
    EXPECT_TRUE(Shows(look, Shown::kDiffuseWhite));

    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("Down twice");

    for (const char *round : {"Up, Down, Up", "Up, Down, Up, Down"}) {
        PressKeys(display_, {XK_Up});
        ExpectFullScreen(round);
        PressKeys(display_, {XK_Down});
        ExpectAsItOpened(std::string(round) + ", Down");
    }

    // Moved and resized from outside, as a user does through the window manager, a while
    // after Down: an Up that came before the program had taken where the window opened leaves
    // that to Down, which takes it once all has stayed the same a while; openbox has given the
    // window back by itself before then.
    std::this_thread::sleep_for(kLookOver);
    CaptureLaterFrame(display_, window_);
    const Geometry elsewhere = {200, 150, 400, 300};
    ASSERT_NO_FATAL_FAILURE(ChangeFromOutside(elsewhere, CWX | CWY | CWWidth | CWHeight));
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("a move and Down");

    // Resized, then full screen: Down brings back the window as it opened, not as it was
    // before Up.
    ASSERT_NO_FATAL_FAILURE(ChangeFromOutside(elsewhere, CWWidth | CWHeight));
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("a resize and Down");
    ASSERT_NO_FATAL_FAILURE(ChangeFromOutside(elsewhere, CWWidth | CWHeight));
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("a resize and Up");
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("a resize, Up and Down");

    // Moved, then full screen: it covers the whole screen from wherever it was.
    ASSERT_NO_FATAL_FAILURE(ChangeFromOutside(elsewhere, CWX | CWY));
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("a move and Up");
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("a move, Up and Down");

    // Pressed at once, the two are likely read in one batch of events.
    PressKeys(display_, {XK_Up, XK_Down});
    ExpectAsItOpened("Up and Down at once");
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up once more");

    ExpectEscEndsQuietly();
}

TEST_P(UnderEachDesktop, TheTitleIsGivenAsWrittenAndShownSo) {
    // In a locale whose character set holds the title, where the Windows build's title, which
    // Wine writes in the locale's character set, is whole in every property too.
    ASSERT_NO_FATAL_FAILURE(Start(GetParam(), LocaleEnvironment("en_US.UTF-8")));
    std::string type;
    EXPECT_TRUE(
        WaitUntil([&] { return TextProperty(display_, window_, "_NET_WM_NAME") == kTitleUtf8; }));
    EXPECT_EQ(TextProperty(display_, window_, "_NET_WM_NAME", &type), kTitleUtf8);
    EXPECT_EQ(type, "UTF8_STRING");
    // What the window manager shows, once it has read the title again.
    const char *shown_from = GetParam().title_shown_from;
    auto shown = [&] { return TextPropertyAsUtf8(display_, window_, shown_from); };
    EXPECT_TRUE(WaitUntil([&] { return shown() == kTitleUtf8; }));
    EXPECT_EQ(shown(), kTitleUtf8) << "the title shown, from " << shown_from;
    ExpectEscEndsQuietly();
}

TEST_P(UnderEachDesktop, ClosingTheWindowEndsTheProgramQuietly) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    After({XK_e});  // a few frames drawn, with lighting on
    if (GetParam().does_full_screen) {
        AskWindowManagerToClose(display_, window_);
    } else {
        SendDeleteWindow(display_, window_);
    }
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Stdout(), "");
    EXPECT_EQ(program_->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(, UnderEachDesktop,
                         ::testing::Values(kNoWm, kOpenbox, kIcewmWithATopPanel, kJwmWithATopPanel,
                                           kTwm),
                         UnderDesktopName);

// Full screen put on or taken off through the window manager, as its key bindings, a task bar
// or `wmctrl -b` do, behind the toolkit's back: Up still only enters full screen, Down still
// only leaves it.
class UnderEachWindowManager : public UnderEachDesktop {};

TEST_P(UnderEachWindowManager, DownLeavesAFullScreenThatTheWindowManagerTookAway) {
    if (DownDiffersUnderWine()) GTEST_SKIP() << kMovedWithoutTellingWine;
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up");
    AskWindowManagerForFullScreen(display_, window_, false);
    EXPECT_TRUE(
        WaitUntil([&] { return !HasState(display_, window_, "_NET_WM_STATE_FULLSCREEN"); }));
    EXPECT_TRUE(WaitUntil([&] { return Now() != ScreenGeometry(display_); }));
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("Up, full screen removed through the window manager, Down");
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("then Down again");
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("then Up");
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("then Down");
    ExpectEscEndsQuietly();
}

TEST_P(UnderEachWindowManager, UpKeepsAFullScreenThatTheWindowManagerGave) {
    if (DownDiffersUnderWine()) GTEST_SKIP() << kMovedWithoutTellingWine;
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    AskWindowManagerForFullScreen(display_, window_, true);
    ExpectFullScreen("full screen added through the window manager");
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("that, and Up");
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("that, and Up twice");
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("that, Up and Down");
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("then Up");
    ExpectEscEndsQuietly();
}

INSTANTIATE_TEST_SUITE_P(, UnderEachWindowManager,
                         ::testing::Values(kOpenbox, kIcewmWithATopPanel, kJwmWithATopPanel),
                         UnderDesktopName);

}  // namespace
