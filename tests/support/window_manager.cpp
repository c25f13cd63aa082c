#include "support/window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "support/process.h"
#include "support/properties.h"
#include "support/watchdog.h"

namespace {

const auto kMapAgainAfter = std::chrono::seconds(1);
// It ends at once on SIGTERM, or not at all; either way SIGKILL follows, so nothing fails when a
// loaded machine lets it take longer.
const double kEndSeconds = 2;

void WriteFile(const std::string &path, const std::string &text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

void WriteExecutable(const std::string &path, const std::string &text) {
    WriteFile(path, text);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Gives the window manager's fontconfig the cache of the whole run, in place of the empty one of
// its fresh home. A window manager's fonts come through fontconfig, which reads the system's
// cache of each font folder and otherwise its own; where the system's is missing or out of date
// (the X11 font folders of Debian's recommended fonts, installed without one), an empty cache of
// its own has it read every font at each start: 1.6-2.8 s instead of 0.05-0.5 s. Shared, the
// first start fills it and the others read it; fontconfig checks it against the folders' times,
// and writes each file whole under a lock, so side by side starts neither read a stale cache nor
// a half-written one.
void ShareTheFontCache(const std::string &cache_home) {
    std::filesystem::create_directories(FONT_CACHE_DIRECTORY);
    std::filesystem::create_directories(cache_home);
    std::filesystem::create_directory_symlink(FONT_CACHE_DIRECTORY, cache_home + "/fontconfig");
}

void SendToRoot(Display *display, Window window, const char *type, const std::vector<long> &data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    for (size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

const long kFromPager = 2;  // a message's source: a pager or task bar, as the user's tools are

// Where twm reads its settings when a user has none of their own; empty if the system has
// none, and twm then uses its built-in ones.
const char kStockTwmSettings[] = "/etc/X11/twm/system.twmrc";

std::string ReadStockTwmSettings() {
    if (!std::filesystem::exists(kStockTwmSettings)) return "";
    std::string settings = ReadFile(kStockTwmSettings);
    if (!settings.empty() && settings.back() != '\n') settings += '\n';
    return settings;
}

}  // namespace

std::string ToString(WindowManagerKind kind) {
    switch (kind) {
        case WindowManagerKind::kOpenbox:
            return "openbox";
        case WindowManagerKind::kIcewm:
            return "icewm";
        case WindowManagerKind::kJwm:
            return "jwm";
        case WindowManagerKind::kTwm:
            return "twm";
        case WindowManagerKind::kTwmAtTheProgramsPosition:
            return "twm (UsePPosition \"on\")";
        case WindowManagerKind::kFluxbox:
            return "fluxbox";
        case WindowManagerKind::kAwesome:
            return "awesome";
        case WindowManagerKind::kFvwm:
            return "fvwm";
        case WindowManagerKind::kWindowMaker:
            return "Window Maker";
    }
    return "?";
}

WindowManager::WindowManager(Display *display, WindowManagerKind kind)
    : display_(display), kind_(kind), home_(TemporaryDirectory()) {
    const Step step("starting " + ToString(kind_));
    if (WindowManagerRuns(display_)) {
        throw std::runtime_error("a window manager already runs on this screen");
    }
    // Its own home, settings and log folders, so that the settings written here apply whoever
    // runs the tests.
    // No session bus: awesome would otherwise start one of its own (dbus-launch), which would
    // outlive the test.
    const std::vector<std::string> environment = EnvironmentWith(
        {"HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config",
         "XDG_CACHE_HOME=" + home_ + "/.cache", "XDG_DATA_HOME=" + home_ + "/.local/share",
         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home_ + "/no-session-bus"});
    ShareTheFontCache(home_ + "/.cache");
    std::vector<std::string> command;
    const std::string started = home_ + "/started";
    bool says_when_started = false;  // it runs a command of ours once it has started
    switch (kind_) {
        case WindowManagerKind::kOpenbox:
            // openbox announces itself before it manages new windows, and a window mapped in
            // between is never shown; the command it runs at the end of its start-up marks it
            // ready.
            command = {"openbox", "--sm-disable", "--startup", "touch " + started};
            says_when_started = true;
            break;
        case WindowManagerKind::kIcewm:
            // Its stock settings but for the task bar: the tests bring a panel of their own.
            WriteFile(home_ + "/.icewm/preferences", "ShowTaskBar=0\n");
            command = {"icewm"};
            break;
        case WindowManagerKind::kJwm:
            // An empty configuration: jwm's stock one brings a tray along the bottom.
            WriteFile(home_ + "/.jwmrc", "<?xml version=\"1.0\"?>\n<JWM>\n</JWM>\n");
            command = {"jwm"};
            break;
        case WindowManagerKind::kTwm:
            command = {"twm"};  // its stock settings: there is no .twmrc in its home
            break;
        case WindowManagerKind::kTwmAtTheProgramsPosition:
            // The stock settings, as a user starts from them, and the one line more.
            WriteFile(home_ + "/.twmrc", ReadStockTwmSettings() + "UsePPosition \"on\"\n");
            command = {"twm"};
            break;
        case WindowManagerKind::kFluxbox:
            command = {"fluxbox"};  // it writes its stock settings into its home
            break;
        case WindowManagerKind::kAwesome:
            command = {"awesome"};  // with no rc.lua in its home, the system's
            break;
        case WindowManagerKind::kFvwm:
            command = {"fvwm"};  // with no config in its home, its stock one
            break;
        case WindowManagerKind::kWindowMaker:
            // Its stock settings, which its starter copies into its home, and a start-up script
            // (its "autostart", which it runs once it has started) that marks it ready. A window
            // mapped and destroyed as soon as it takes the screen, as the probe below is, made
            // it crash now and then; and without --for-real the process started would be its
            // watcher, which starts it again after a crash but first shows a dialog that keeps
            // the whole X server grabbed, so that every client waits with it. Run for real, a
            // crash ends it, and the wait below says so at once.
            WriteExecutable(home_ + "/GNUstep/Library/WindowMaker/autostart",
                            "#!/bin/sh\ntouch '" + started + "'\n");
            command = {"wmaker", "--for-real"};
            says_when_started = true;
            break;
    }
    // Its own process group, to end whatever it started with it: fvwm's modules, Window Maker's
    // helper.
    pid_ = Spawn(command, environment, home_ + "/stdout", home_ + "/stderr", -1, true);
    try {
        if (says_when_started) {
            const Step marked("waiting until it runs its start-up command");
            WaitUntilItHasStarted([&] { return access(started.c_str(), F_OK) == 0; });
        }
        {
            const Step took("waiting until it takes the screen");
            WaitUntilItHasStarted([&] { return WindowManagerRuns(display_); });
        }
        if (!says_when_started) WaitUntilItFramesAWindow();
    } catch (const std::exception &e) {
        kill(-pid_, SIGKILL);  // and whatever it started, should it have ended alone
        if (!ended_) waitpid(pid_, nullptr, 0);
        const std::string output = ReadFile(home_ + "/stderr");
        std::filesystem::remove_all(home_);
        throw std::runtime_error(ToString(kind_) + " did not start: " + e.what() + "; " + output);
    }
}

void WindowManager::WaitUntilItHasStarted(const std::function<bool()> &done) {
    int status = 0;
    bool ended = false;
    const bool happened = WaitUntil([&] {
                              if (done()) return true;
                              ended = waitpid(pid_, &status, WNOHANG) == pid_;
                              return ended;
                          }) &&
                          !ended;
    if (ended) {
        ended_ = true;
        throw std::runtime_error(WIFSIGNALED(status)
                                     ? "it died of signal " + std::to_string(WTERMSIG(status))
                                     : "it ended, status " + std::to_string(WEXITSTATUS(status)));
    }
    if (!happened) {
        throw std::runtime_error("not in " + std::to_string(static_cast<int>(kPatienceSeconds)) +
                                 " s");
    }
}

// A window of the test's own, mapped: once the window manager has put it in a frame and shown
// it, it manages windows. A window manager may drop a window mapped while it was still
// starting, so the probe is mapped again now and then. It is gone before the caller goes on.
void WindowManager::WaitUntilItFramesAWindow() {
    const Step step("waiting until it frames and shows a probe window");
    const Window root = DefaultRootWindow(display_);
    const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 100, 100, 0, 0, 0);
    // Placed where it asks: twm lets the user place a window that does not say where it goes.
    XSizeHints hints{};
    hints.flags = USPosition;
    XSetWMNormalHints(display_, probe, &hints);
    auto mapped_at = std::chrono::steady_clock::now();
    XMapWindow(display_, probe);
    XSync(display_, False);
    try {
        WaitUntilItHasStarted([&] {
            Window tree_root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display_, probe, &tree_root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            XWindowAttributes attributes;
            if (parent != root && XGetWindowAttributes(display_, probe, &attributes) &&
                attributes.map_state == IsViewable) {
                return true;
            }
            if (std::chrono::steady_clock::now() - mapped_at > kMapAgainAfter) {
                XUnmapWindow(display_, probe);
                XMapWindow(display_, probe);
                XSync(display_, False);
                mapped_at = std::chrono::steady_clock::now();
            }
            return false;
        });
    } catch (const std::exception &e) {
        XDestroyWindow(display_, probe);
        XSync(display_, False);
        throw std::runtime_error(std::string("framing and showing a window: ") + e.what());
    }
    XDestroyWindow(display_, probe);
    XSync(display_, False);
}

void WindowManager::End(int signal) {
    if (pid_ == -1) return;
    kill(-pid_, signal);
    // Not a word to the X server until it has ended: fluxbox and Window Maker talk to the server
    // from their SIGTERM handlers, and hang for good when the signal comes while they wait for
    // an answer, perhaps holding the server to themselves. Whatever is left of the group once
    // the process started has ended, or after a while, is killed.
    const Step step("ending " + ToString(kind_));
    const bool ended =
        WaitUntil([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, kEndSeconds);
    kill(-pid_, SIGKILL);
    if (!ended) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    WaitUntil([&] { return !WindowManagerRuns(display_); });
}

void WindowManager::Crash() { End(SIGKILL); }

WindowManager::~WindowManager() {
    End(SIGTERM);
    // Should it have died without tidying up, the toolkit of every later program would find
    // the announcement pointing to a window that is gone, and end with an X error.
    for (const char *name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"}) {
        XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False));
    }
    XSync(display_, False);
    std::filesystem::remove_all(home_);
}

bool WindowManagerRuns(Display *display) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

TopPanel::TopPanel(Display *display) : display_(display) {
    const Step step("showing a panel along the top");
    const Geometry screen = ScreenGeometry(display_);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0,
                                  static_cast<unsigned int>(screen.width), kHeight, 0, 0, 0);
    const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char *>(&dock), 1);
    // left, right, top, bottom; then the start and end of each along its edge.
    const long strut[12] = {0, 0, kHeight, 0, 0, 0, 0, 0, 0, screen.width - 1, 0, 0};
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 12);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char *>(strut), 4);
    XMapWindow(display_, window_);
    XSync(display_, False);
    if (!WaitUntil([&] { return WorkArea(display_).y == kHeight; })) {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        throw std::runtime_error(
            "the window manager never left the panel's strip out of the "
            "work area, which is " +
            ToString(WorkArea(display_)));
    }
}

TopPanel::~TopPanel() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
}

Geometry WorkArea(Display *display) {
    const std::vector<long> area =
        LongsOf(display, DefaultRootWindow(display), "_NET_WORKAREA", XA_CARDINAL);
    if (area.size() < 4) return ScreenGeometry(display);
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
}

Geometry FrameGeometry(Display *display, Window window) {
    const Window root = DefaultRootWindow(display);
    Window frame = window;
    for (;;) {
        Window tree_root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, frame, &tree_root, &parent, &children, &count)) return {};
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        frame = parent;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, frame, &a)) return {};
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

bool HasState(Display *display, Window window, const char *state) {
    return Lists(display, window, "_NET_WM_STATE", state);
}

void AskWindowManagerForFullScreen(Display *display, Window window, bool full_screen) {
    const long remove = 0, add = 1;
    SendToRoot(display, window, "_NET_WM_STATE",
               {full_screen ? add : remove,
                static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)), 0,
                kFromPager});
}

void AskWindowManagerToClose(Display *display, Window window) {
    SendToRoot(display, window, "_NET_CLOSE_WINDOW", {CurrentTime, kFromPager});
}
