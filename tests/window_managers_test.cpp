// The program under window managers that finish placing a new window after it is first shown
// (fluxbox borders its frame, awesome moves it clear of its bar), that misread a move made while
// they still restore a window from full screen (fvwm), or that draw whichever name changed last
// (Window Maker, which the fresh launches try too); Up on a window that the window manager
// already shows full screen; Up and Down once the window manager has gone, leaving its
// announcements on the root window, and on a screen smaller than the window; and under a
// stand-in window manager that is late with what the program waits for, or never gives it.

#include <gtest/gtest.h>
// X's headers after GoogleTest's: X's None macro would clash with names of its own.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/desktops.h"
#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/process.h"
#include "support/program.h"
#include "support/program_test.h"
#include "support/properties.h"
#include "support/stand_in_window_manager.h"
#include "support/title.h"
#include "support/window_manager.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a window's place and state must stay as they are for the window manager to have
// finished with it: far longer than any window manager here takes between its steps.
const auto kQuiet = std::chrono::milliseconds(300);
const double kSettleSeconds = kPatienceSeconds;  // a bound against a window that never rests

// The window manager's frame around the window: its ancestor that is a child of the root, or
// the window itself under none.
Window FrameOf(Display *display, Window window) {
    const Window root = DefaultRootWindow(display);
    for (;;) {
        Window tree_root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &tree_root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

// What a window manager has done with a window, as far as the tests judge it.
struct Placement {
    Geometry window, frame;
    bool full_screen;
    bool operator==(const Placement &o) const {
        return window == o.window && frame == o.frame && full_screen == o.full_screen;
    }
    bool operator!=(const Placement &o) const { return !(*this == o); }
};

std::string ToString(const Placement &p) {
    return "window " + ToString(p.window) + ", frame " + ToString(p.frame) +
           (p.full_screen ? ", full screen" : "");
}

void PrintTo(const Placement &p, std::ostream *os) { *os << ToString(p); }

Placement PlacementOf(Display *display, Window window) {
    return {WindowGeometry(display, window), FrameGeometry(display, window),
            HasState(display, window, "_NET_WM_STATE_FULLSCREEN")};
}

// Waits until the placement has stayed the same for kQuiet and, if `wanted` is given, is one
// that it wants; returns the placement then. *settled is false if that did not happen in time.
Placement SettledPlacement(Display *display, Window window, bool *settled,
                           const std::function<bool(const Placement &)> &wanted = nullptr) {
    Placement last = PlacementOf(display, window);
    Clock::time_point since = Clock::now();
    *settled = WaitUntil(
        [&] {
            const Placement now = PlacementOf(display, window);
            if (now != last) {
                last = now;
                since = Clock::now();
            }
            return (!wanted || wanted(now)) && Clock::now() - since >= kQuiet;
        },
        kSettleSeconds);
    return last;
}

// Every change of a window's and its frame's place or size (ConfigureNotify, sent by the
// server or by the window manager) and of the window's _NET_WM_STATE, whoever makes it, seen
// from a connection of its own from the moment the object is made.
class ChangeWatcher {
  public:
    explicit ChangeWatcher(Window window) : display_(OpenDisplay()), window_(window) {
        if (display_ == nullptr) throw std::runtime_error("cannot open a second connection");
        state_ = XInternAtom(display_, "_NET_WM_STATE", False);
        XSelectInput(display_, window_, StructureNotifyMask | PropertyChangeMask);
        const Window frame = FrameOf(display_, window_);
        if (frame != 0 && frame != window_) XSelectInput(display_, frame, StructureNotifyMask);
        XSync(display_, False);
    }
    ~ChangeWatcher() { XCloseDisplay(display_); }
    ChangeWatcher(const ChangeWatcher &) = delete;
    ChangeWatcher &operator=(const ChangeWatcher &) = delete;

    // The changes seen so far, one a line; empty if none.
    std::string Changes() {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            const bool ours = event.xany.window == window_;
            if (event.type == ConfigureNotify) {
                const XConfigureEvent &c = event.xconfigure;
                changes_ += std::string(ours ? "the window" : "the frame") + " configured to " +
                            ToString(Geometry{c.x, c.y, c.width, c.height}) +
                            (c.send_event ? " (sent by the window manager)" : "") + "\n";
            } else if (event.type == PropertyNotify && event.xproperty.atom == state_) {
                changes_ += "_NET_WM_STATE changed\n";
            }
        }
        return changes_;
    }

  private:
    Display *display_;
    Window window_;
    Atom state_ = None;
    std::string changes_;
};

class UnderADesktop : public ProgramTest {
  protected:
    void SetUp() override {
        // Wine places and names the Windows build's window itself (support/windows_build.h).
        if (TestingTheWindowsBuild()) GTEST_SKIP() << "the window system's part of the X11 build";
        ProgramTest::SetUp();
    }

    // Starts the window manager and the program, gives the window the keyboard, and keeps where
    // it opened once the window manager has finished with it.
    void Start(const Desktop &desktop) {
        ASSERT_FALSE(WindowManagerRuns(display_)) << "these tests need a screen of their own";
        if (desktop.window_manager) {
            window_manager_ = std::make_unique<WindowManager>(display_, *desktop.window_manager);
        }
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    // Starts the program under whatever manages the screen now, and the rest as Start does;
    // where the window manager says when it has finished with the window (`finished`), only
    // from then on is the window watched to come to rest.
    void StartProgram(const std::function<bool()> &finished = nullptr) {
        program_ = std::make_unique<Program>();
        window_ = ShownWindow(*program_);
        ASSERT_NE(window_, 0u);
        if (finished) {
            ASSERT_TRUE(WaitUntil(finished, kSettleSeconds))
                << "the window manager never finished with the window";
        }
        bool settled = false;
        opened_ = SettledPlacement(display_, window_, &settled);
        ASSERT_TRUE(settled) << "the window never came to rest: " << ToString(opened_);
        ASSERT_FALSE(opened_.full_screen);
        ASSERT_EQ(opened_.window.width, 700);
        ASSERT_EQ(opened_.window.height, 500);
        ASSERT_TRUE(Focus(display_, window_));
    }

    void ExpectFullScreen(const std::string &after, bool does_full_screen) {
        EXPECT_TRUE(WaitUntil([&] {
            const Placement now = PlacementOf(display_, window_);
            return now.window == ScreenGeometry(display_) && now.full_screen == does_full_screen;
        })) << "after "
            << after << ": " << ToString(PlacementOf(display_, window_));
    }

    // Back where it opened, window and frame, and there to stay.
    void ExpectAsItOpened(const std::string &after) {
        bool settled = false;
        const Placement now = SettledPlacement(display_, window_, &settled,
                                               [&](const Placement &p) { return p == opened_; });
        EXPECT_TRUE(settled) << "after " << after << ": " << ToString(now) << ", not "
                             << ToString(opened_) << " as it opened";
    }

    Placement opened_{};
};

// Each launch a fresh X server, a fresh window manager and a fresh program: a window manager
// that finishes with the new window only after the toolkit has seen it shown, or that misreads
// a move while it leaves full screen, does so in some launches only.
const int kLaunches = 12;

class FreshLaunch : public UnderADesktop,
                    public ::testing::WithParamInterface<std::tuple<Desktop, int>> {};

TEST_P(FreshLaunch, UpThenDownPutsTheWindowBackExactlyWhereItOpened) {
    const Desktop &desktop = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Start(desktop));
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up", desktop.does_full_screen);
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("Up and Down");
    ExpectEscEndsQuietly();
}

INSTANTIATE_TEST_SUITE_P(, FreshLaunch,
                         ::testing::Combine(::testing::Values(kFluxbox, kAwesome, kFvwm,
                                                              kWindowMaker),
                                            ::testing::Range(1, kLaunches + 1)),
                         [](const ::testing::TestParamInfo<std::tuple<Desktop, int>> &info) {
                             return std::get<0>(info.param).name + "_Launch" +
                                    std::to_string(std::get<1>(info.param));
                         });

class UpOnAFullScreenWindow : public UnderADesktop,
                              public ::testing::WithParamInterface<Desktop> {};

// Full screen given by the window manager (as its key binding or a pager gives it), or with
// none, the window moved over the whole screen from outside; then Up. Every change is watched,
// not only the end: a window that left full screen and came back would end as it began.
TEST_P(UpOnAFullScreenWindow, ChangesNothingAtAnyMoment) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    const Geometry screen = ScreenGeometry(display_);
    if (GetParam().does_full_screen) {
        AskWindowManagerForFullScreen(display_, window_, true);
    } else {
        XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned int>(screen.width),
                          static_cast<unsigned int>(screen.height));
        XSync(display_, False);
    }
    bool settled = false;
    const Placement full = SettledPlacement(display_, window_, &settled, [&](const Placement &p) {
        return p.window == screen && p.full_screen == GetParam().does_full_screen;
    });
    ASSERT_TRUE(settled) << "not full screen from outside: " << ToString(full);
    ASSERT_TRUE(Focus(display_, window_));
    SettledPlacement(display_, window_, &settled);  // the focus may change the frame's look

    ChangeWatcher watcher(window_);
    PressKeys(display_, {XK_Up});
    CaptureLaterFrame(display_, window_);  // the program has read the key and acted on it
    std::this_thread::sleep_for(kQuiet);   // and the window manager on whatever it asked
    PressKeys(display_, {XK_Up});
    CaptureLaterFrame(display_, window_);
    std::this_thread::sleep_for(kQuiet);
    EXPECT_EQ(watcher.Changes(), "") << "during and after Up, then Up again";
    EXPECT_EQ(PlacementOf(display_, window_), full);

    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("Down");
    ExpectEscEndsQuietly();
}

INSTANTIATE_TEST_SUITE_P(, UpOnAFullScreenWindow,
                         ::testing::Values(kNoWm, kOpenbox, kIcewm, kJwm, kFluxbox, kAwesome, kFvwm,
                                           kWindowMaker),
                         DesktopName);

// A window manager that ends without tidying up (it crashed, or another replaced it and has
// not announced itself yet) leaves its announcements on the root window, full screen among
// what it supports: with nobody managing the screen now, Up and Down must still work.
class AfterTheWindowManagerEnded : public UnderADesktop,
                                   public ::testing::WithParamInterface<Desktop> {};

TEST_P(AfterTheWindowManagerEnded, UpCoversTheScreenAndDownBringsTheWindowBack) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    window_manager_->Crash();
    ASSERT_FALSE(WindowManagerRuns(display_));
    ASSERT_TRUE(WaitUntil([&] { return FrameOf(display_, window_) == window_; }))
        << "the window was not given back to the root";
    // What a window manager announces stays on the root window after it has gone, unless it
    // tidies up.
    ASSERT_TRUE(
        Lists(display_, DefaultRootWindow(display_), "_NET_SUPPORTED", "_NET_WM_STATE_FULLSCREEN"))
        << "the window manager left nothing behind: this test would show nothing";
    ASSERT_TRUE(Focus(display_, window_));

    ExpectUpCoversTheScreen();
    // With no frame now, the window itself goes where the frame's corner was.
    const Geometry back = {opened_.frame.x, opened_.frame.y, 700, 500};
    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(WaitUntil([&] { return WindowGeometry(display_, window_) == back; }))
        << "after Down: " << ToString(WindowGeometry(display_, window_)) << ", not "
        << ToString(back);
    ExpectEscEndsQuietly();
}

INSTANTIATE_TEST_SUITE_P(, AfterTheWindowManagerEnded, ::testing::Values(kOpenbox, kFluxbox),
                         DesktopName);

// On a screen smaller than the window, Up covers the screen exactly, with the window manager's
// full screen or with the program's own, and Down brings the window back at its size.
class UpOnASmallScreen : public UnderADesktop, public ::testing::WithParamInterface<Desktop> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UnderADesktop::SetUp());
        if (IsSkipped()) return;
        // A server of the test's own with the small screen, in place of the one of the tests'
        // main; the program and the window manager find it through $DISPLAY.
        small_screen_ = std::make_unique<PrivateXServer>("320x240x24");
        small_screen_->UseInThisProcess();
        XCloseDisplay(display_);
        display_ = OpenDisplay();
        ASSERT_NE(display_, nullptr) << "cannot connect to the small screen's server";
    }
    void TearDown() override {
        UnderADesktop::TearDown();
        small_screen_.reset();
    }
    std::unique_ptr<PrivateXServer> small_screen_;
};

TEST_P(UpOnASmallScreen, UpCoversExactlyTheScreenAndDownBringsTheWindowBack) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    ASSERT_EQ(ScreenGeometry(display_), (Geometry{0, 0, 320, 240}));
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up", GetParam().does_full_screen);
    PressKeys(display_, {XK_Down});
    ExpectAsItOpened("Up and Down");
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up again", GetParam().does_full_screen);
    ExpectEscEndsQuietly();
}

INSTANTIATE_TEST_SUITE_P(, UpOnASmallScreen, ::testing::Values(kNoWm, kOpenbox, kTwm), DesktopName);

// What no window manager of the suite does at will, done by a stand-in
// (support/stand_in_window_manager.h): each case is one that the program waits for, or one
// whose wait must end at its bound. In each, Up and Down still work and Esc still ends it.
struct StandInCase {
    std::string name;
    StandInBehaviour behaviour;
    // The user drags the window elsewhere before Up, once the program has had the time to see
    // where it opened: Down must still bring it back there.
    bool moved_before_up = false;
    // Where Down puts the window, where it first shows full screen (so that where it opened is
    // not what the test first sees).
    std::optional<Geometry> back_at = std::nullopt;
};

void PrintTo(const StandInCase &c, std::ostream *os) { *os << c.name; }

using Ms = std::chrono::milliseconds;
const StandInCase kStandIns[] = {
    // It shows the window at once, takes it (WM_STATE) 400 ms later, announcing no frame's
    // extents, and moves it 60 ms after that, as awesome moves a window clear of its bar: the
    // place waits for WM_STATE, and is taken once all has stayed the same for a while, counted
    // from the last change, not from the look's start (which comes after the first frame,
    // itself a few tens of milliseconds after the window shows).
    {.name = "ManagesLateThenMoves",
     .behaviour = {.announces_extents = false, .manages_after = Ms{400}, .moves_after = Ms{60}}},
    // Its frame reaches 10 pixels past the window unseen, and it gives its frame's extents
    // 800 ms after taking the window: the place waits for them, since the frame window's corner
    // is not the one that a request for a position names.
    {.name = "GivesItsExtentsLate", .behaviour = {.unseen_margin = 10, .extents_after = Ms{800}}},
    // It takes the window and gives its frame's extents at once, but shows the window only
    // 800 ms later, 40 pixels lower than asked (as one that has the user place a new window):
    // the place waits for the window to show.
    {.name = "ShowsItLateElsewhere", .behaviour = {.shows_after = Ms{800}, .moves_after = Ms{0}}},
    // It announces its frame's extents but never gives them, and has no full screen of its own:
    // Up, which covers the screen once where the window opened is taken, waits for the look,
    // which ends at its bound.
    {.name = "NeverGivesItsExtents",
     .behaviour = {.extents_after = std::nullopt, .offers_full_screen = false}},
    // It places the new window 40 pixels lower than asked, as jwm places one clear of a panel,
    // and puts it in full screen at once (a rule of its own; the user's key binding, or the
    // tests' request under jwm, a moment later): the look pauses through full screen, and takes
    // where the window comes back to once out of it, not where it was asked to be.
    {.name = "PutsTheNewWindowInFullScreen",
     .behaviour = {.moves_after = Ms{0}, .full_screen_at_once = true},
     .back_at = Geometry{0, 40, 700, 500}},
    // As above, with a 20-pixel border that its extents give, but out of full screen it has no
    // place of before to give back and leaves the window covering the screen: Down puts the
    // window where it was asked to open, its frame's corner at the screen's, not the frame of
    // the window as it covered the screen, its border off the screen.
    {.name = "PutsTheNewWindowInFullScreenWithNoPlaceToGiveBack",
     .behaviour = {.border = 20, .full_screen_at_once = true, .restores_after = std::nullopt},
     .back_at = Geometry{20, 20, 700, 500}},
    // It never takes the window out of full screen when asked: Down's wait ends at its bound,
    // and its move and resize go all the same.
    {.name = "NeverLeavesFullScreen", .behaviour = {.leaves_after = std::nullopt}},
    // It leaves full screen 300 ms after it is asked to, and then gives the window back its
    // place of before Up, where the user had dragged it: Down waits for the state to drop, or
    // that would come over Down's move.
    {.name = "LeavesFullScreenLate",
     .behaviour = {.leaves_after = Ms{300}},
     .moved_before_up = true},
    // Out of full screen, it gives the window back its place and size of before Up (where the
    // user had dragged it) 200 ms after dropping the state, as fvwm does: Down waits for the
    // window to shrink, or that would come over Down's move.
    {.name = "GivesTheSizeBackLate",
     .behaviour = {.restores_after = Ms{200}},
     .moved_before_up = true},
    // Out of full screen, it says so, but leaves the window covering the screen: Down's wait for
    // the window to shrink ends at its bound, and its move and resize go all the same.
    {.name = "LeavesTheWindowCoveringTheScreen", .behaviour = {.restores_after = std::nullopt}},
};

class UnderAStandInWindowManager : public UnderADesktop,
                                   public ::testing::WithParamInterface<StandInCase> {
  protected:
    void TearDown() override {
        program_.reset();
        stand_in_.reset();
        UnderADesktop::TearDown();
    }

    // Starts the program under the stand-in, which shows its window full screen, and gives the
    // window the keyboard.
    void StartFullScreen() {
        program_ = std::make_unique<Program>();
        window_ = ShownWindow(*program_);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(WaitUntil([&] { return stand_in_->Finished(); }, kSettleSeconds))
            << "the window manager never finished with the window";
        bool settled = false;
        const Geometry screen = ScreenGeometry(display_);
        const Placement full = SettledPlacement(
            display_, window_, &settled,
            [&](const Placement &p) { return p.window == screen && p.full_screen; });
        ASSERT_TRUE(settled) << "not shown full screen: " << ToString(full);
        ASSERT_TRUE(Focus(display_, window_));
    }

    // Drags the window elsewhere, as the user does through the window manager, once the
    // program has had the time to take where it opened.
    void DragElsewhere() {
        CaptureLaterFrame(display_, window_, 1);  // drawing, so the look has started
        std::this_thread::sleep_for(kLookOver);
        CaptureLaterFrame(display_, window_);  // and has looked since
        const Geometry frame = FrameGeometry(display_, window_);
        XMoveWindow(display_, window_, frame.x + 200, frame.y + 150);
        XSync(display_, False);
        ASSERT_TRUE(WaitUntil([&] { return FrameGeometry(display_, window_).x == frame.x + 200; }))
            << "the window was not dragged: " << ToString(PlacementOf(display_, window_));
        bool settled = false;
        SettledPlacement(display_, window_, &settled);
        ASSERT_TRUE(settled);
        ASSERT_TRUE(Focus(display_, window_));
    }

    // Back at the geometry given, out of full screen, and there to stay.
    void ExpectBackAt(const Geometry &window, const std::string &after) {
        bool settled = false;
        const Placement now = SettledPlacement(
            display_, window_, &settled,
            [&](const Placement &p) { return p.window == window && !p.full_screen; });
        EXPECT_TRUE(settled) << "after " << after << ": " << ToString(now) << ", not "
                             << ToString(window);
    }

    std::unique_ptr<StandInWindowManager> stand_in_;
};

TEST_P(UnderAStandInWindowManager, UpAndDownBringTheWindowBackWhereItOpened) {
    const StandInCase &c = GetParam();
    stand_in_ = std::make_unique<StandInWindowManager>(c.behaviour);
    if (c.back_at) {
        ASSERT_NO_FATAL_FAILURE(StartFullScreen());
    } else {
        ASSERT_NO_FATAL_FAILURE(StartProgram([&] { return stand_in_->Finished(); }));
    }
    if (c.moved_before_up) {
        ASSERT_NO_FATAL_FAILURE(DragElsewhere());
    }
    // Down moves the window where the program took it to have opened: a place taken too early,
    // or too late, would show.
    const bool does_full_screen = c.behaviour.offers_full_screen;
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up", does_full_screen);
    PressKeys(display_, {XK_Down});
    if (c.back_at) {
        ExpectBackAt(*c.back_at, "Up and Down");
    } else {
        ExpectAsItOpened("Up and Down");
    }
    PressKeys(display_, {XK_Up});
    ExpectFullScreen("Up again", does_full_screen);
    ExpectEscEndsQuietly();
}

INSTANTIATE_TEST_SUITE_P(, UnderAStandInWindowManager, ::testing::ValuesIn(kStandIns),
                         [](const ::testing::TestParamInfo<StandInCase> &info) {
                             return info.param.name;
                         });

// Window Maker draws the title in the frame's title bar, and says it nowhere else: the bar is
// compared with the bar of windows of the test's own, named right and named wrong, drawn by
// the same Window Maker, each while it has the keyboard.
class UnderWindowMaker : public UnderADesktop {
  protected:
    // The frame's title bar: the widest of its children along the top, the window aside.
    Window TitleBar(Window window) {
        const Window frame = FrameOf(display_, window);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window bar = 0;
        int widest = 0;
        if (!XQueryTree(display_, frame, &root, &parent, &children, &count)) return 0;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (children[i] != window && XGetWindowAttributes(display_, children[i], &a) &&
                a.y == 0 && a.map_state == IsViewable && a.width > widest) {
                bar = children[i];
                widest = a.width;
            }
        }
        if (children) XFree(children);
        return bar;
    }

    // A window of the test's own, as wide as the program's, below it, named with the bytes
    // given in the properties given.
    Window Reference(int y, const std::vector<std::tuple<const char *, const char *>> &names,
                     const std::string &bytes) {
        const Window w =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, y, 700, 100, 0, 0, 0);
        XSizeHints hints{};
        hints.flags = USPosition;
        XSetWMNormalHints(display_, w, &hints);
        for (const auto &[name, type] : names) {
            XChangeProperty(display_, w, XInternAtom(display_, name, False),
                            XInternAtom(display_, type, False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(bytes.data()),
                            static_cast<int>(bytes.size()));
        }
        XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }

    // The middle half of the bar, where the title is written, centred: the start of the bar of
    // a window at the screen's top-left corner lies under Window Maker's Clip, which Debian 13's
    // stock settings put there.
    static Image MiddleHalf(const Image &bar) {
        Image middle;
        middle.width = bar.width / 2;
        middle.height = bar.height;
        for (int y = 0; y < bar.height; ++y) {
            for (int x = bar.width / 4; x < bar.width / 4 + middle.width; ++x) {
                middle.pixels.push_back(bar.at(x, y));
            }
        }
        return middle;
    }

    // The middle of the window's title bar, once it has the keyboard and the bar stays the same
    // a while.
    Image FocusedTitleBar(Window window) {
        Image bar;
        EXPECT_TRUE(Focus(display_, window));
        Clock::time_point since = Clock::now();
        EXPECT_TRUE(WaitUntil(
            [&] {
                const Window w = TitleBar(window);
                const Image now = w ? CaptureWindow(display_, w) : Image{};
                if (now.width == 0 || now.pixels != bar.pixels) {
                    bar = now;
                    since = Clock::now();
                }
                return bar.width > 0 && Clock::now() - since >= kQuiet;
            },
            kSettleSeconds))
            << "no title bar came to rest";
        return MiddleHalf(bar);
    }
};

TEST_F(UnderWindowMaker, TheTitleBarShowsTheTitleAsWritten) {
    ASSERT_NO_FATAL_FAILURE(Start(kWindowMaker));
    const Window right =
        Reference(600, {{"_NET_WM_NAME", "UTF8_STRING"}, {"WM_NAME", "UTF8_STRING"}}, kTitleUtf8);
    const Window wrong = Reference(800, {{"WM_NAME", "STRING"}}, kTitleLatin1);
    bool settled = false;
    for (Window w : {right, wrong}) {
        ASSERT_TRUE(WaitUntil([&] { return TitleBar(w) != 0; })) << "Window Maker framed no window";
        SettledPlacement(display_, w, &settled);
    }
    const Image written = FocusedTitleBar(right);
    const Image garbled = FocusedTitleBar(wrong);
    ASSERT_NE(written.pixels, garbled.pixels) << "Window Maker draws the Latin-1 bytes as it draws "
                                                 "the title: this test would show nothing";

    const Image shown = FocusedTitleBar(window_);
    EXPECT_EQ(shown.width, written.width);
    EXPECT_EQ(shown.height, written.height);
    if (shown.pixels != written.pixels) {
        const std::string saved = ::testing::TempDir() + "window-maker-title-";
        SavePpm(shown, saved + "shown.ppm");
        SavePpm(written, saved + "written.ppm");
        ADD_FAILURE() << "the program's title bar is not the title as written (pictures: " << saved
                      << "*.ppm)"
                      << (shown.pixels == garbled.pixels ? "; it is the Latin-1 bytes read as UTF-8"
                                                         : "");
    }
    XDestroyWindow(display_, right);
    XDestroyWindow(display_, wrong);
    ExpectEscEndsQuietly();
}

}  // namespace
