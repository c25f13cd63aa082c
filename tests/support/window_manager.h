// Window managers that the tests run the program under, each with settings of its own, a panel
// along the top of the screen such as desktops have, and what a window manager says about a
// window: its full-screen state, its frame, the title it shows.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "support/geometry.h"

enum class WindowManagerKind {
    kOpenbox,  // ready after its --startup command
    kIcewm,    // with no task bar of its own; says what title it shows (_NET_WM_VISIBLE_NAME)
    kJwm,      // with no tray of its own; places a new window clear of a panel
    kTwm,      // none of the freedesktop.org hints: no full screen of its own, no work area
    // twm as its users set it up to open a program's window where the program asks, not only
    // where the user asks (its setting UsePPosition "on"): otherwise it has the user place such
    // a window with the pointer, while it holds the whole X server, which no test can do.
    kTwmAtTheProgramsPosition,
    kFluxbox,      // its stock settings: a tool bar along the bottom, a 1-pixel frame border
    kAwesome,      // its stock settings: a bar along the top, which it places windows clear of
    kFvwm,         // its stock settings, with its pager and icon manager
    kWindowMaker,  // its stock settings: the Clip and the Dock; draws the title it reads; ready
                   // when it runs its start-up script
};
std::string ToString(WindowManagerKind kind);

// A window manager managing $DISPLAY for as long as the object lives, with its own settings in
// a private home, so the same settings apply whoever runs the tests.
class WindowManager {
  public:
    // Returns once it manages the screen, so that windows opened from now on get a frame and
    // the toolkit finds a window manager that does full screen; throws if it never does.
    // Where the window manager has no command to run once it has started, it is ready when it
    // has framed and shown a probe window. It reads its fonts' cache from one folder that all
    // the window managers of the tests share.
    explicit WindowManager(Display *display, WindowManagerKind kind = WindowManagerKind::kOpenbox);
    ~WindowManager();  // ends it and waits until the screen is unmanaged again

    // Ends it at once, as a crash does (SIGKILL), and waits until the screen is unmanaged: what
    // it announced on the root window (_NET_SUPPORTED, ...) stays there, until the object goes.
    // The X server gives its windows' contents back to the root, where they were.
    void Crash();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

  private:
    // Waits until done() returns true; throws, saying so, if the window manager ends first or
    // it never does.
    void WaitUntilItHasStarted(const std::function<bool()> &done);
    void WaitUntilItFramesAWindow();
    void End(int signal);  // with the signal, if it still runs

    Display *display_;
    WindowManagerKind kind_;
    pid_t pid_ = -1;
    bool ended_ = false;  // it ended by itself while it started, and has been waited for
    std::string home_;    // its settings, cache and output, removed with the object
};

// Whether some client redirects the root window's map and configure requests, as a window
// manager does.
bool WindowManagerRuns(Display *display);

// A panel along the top of the screen, as a desktop's task bar is: a dock window
// (_NET_WM_WINDOW_TYPE_DOCK) that reserves its height (_NET_WM_STRUT, _NET_WM_STRUT_PARTIAL).
class TopPanel {
  public:
    static const int kHeight = 30;
    // Returns once the window manager has taken the strip off the screen's work area; throws
    // if it does not.
    explicit TopPanel(Display *display);
    ~TopPanel();
    TopPanel(const TopPanel &) = delete;
    TopPanel &operator=(const TopPanel &) = delete;

  private:
    Display *display_;
    Window window_ = 0;
};

// The part of the screen that the window manager leaves to windows (_NET_WORKAREA), for the
// first desktop; the whole screen if it says nothing.
Geometry WorkArea(Display *display);

// The window manager's frame around the window, border included: the window's ancestor that
// is a child of the root (the window itself under none).
Geometry FrameGeometry(Display *display, Window window);

// Whether the window manager has the window in that state (_NET_WM_STATE_FULLSCREEN, ...).
bool HasState(Display *display, Window window, const char *state);

// Asks the window manager to put the window into full screen or to take it out, as a pager,
// a key binding or `wmctrl -b add,fullscreen` does: a _NET_WM_STATE message to the root.
void AskWindowManagerForFullScreen(Display *display, Window window, bool full_screen);

// Asks the running window manager to close the window (_NET_CLOSE_WINDOW, as a task bar does).
void AskWindowManagerToClose(Display *display, Window window);
