// The real program, started as a user starts it, with its output caught and its window found;
// the keyboard that a user drives it with, and where its window is.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Opens $DISPLAY for a test. An X error, such as asking about a window that has just closed,
// is printed and ignored instead of ending the test process: the calls that fail return no
// data, and the tests' own checks say what went wrong.
Display *OpenDisplay();

// A command line to start instead of the built program, and variables to set for it.
struct Command {
    std::vector<std::string> words;
    std::vector<std::string> environment;  // NAME=value, over this process's environment
};

class Program {
  public:
    // Starts the built program with the given arguments on $DISPLAY.
    explicit Program(const std::vector<std::string> &arguments = {});
    explicit Program(const Command &command);
    ~Program();  // kills it if it still runs
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The program's top-level window, once the server shows it; 0 if none in time, and then
    // why in *why: no window at all, one never shown, or the program's end.
    Window WaitForWindow(Display *display, double seconds = 10, std::string *why = nullptr);

    // Waits for the process to end: its exit status, or -1 if it did not end in time, or
    // 128 + the signal that killed it.
    int WaitForExit(double seconds = 10);
    bool Running();
    void Kill(int signal);
    pid_t Pid() const { return pid_; }  // for reading its /proc entries

    std::string Stdout() const;
    std::string Stderr() const;

  private:
    std::string directory_;  // its output, removed with the object
    pid_t pid_ = -1;
    int status_ = -1;
    std::string stdout_path_, stderr_path_;
};

// Calls done() every few milliseconds until it returns true (true) or the time is up (false).
bool WaitUntil(const std::function<bool()> &done, double seconds = 5);

// Gives the window the keyboard focus, as a window manager does on a click, with the pointer
// over it, and waits until the server reports it there. Keys pressed with PressKeys then go to it.
bool Focus(Display *display, Window window, double seconds = 5);

// Presses and releases each key in turn through XTEST, as the keyboard does: real key events
// from the server to the focused window, not events sent by a client. A symbol on the shifted
// level of its key (XK_A, XK_exclam) is typed with Shift held. All are sent at once, so the
// program may read them in one go.
void PressKeys(Display *display, const std::vector<KeySym> &keys);

// A window manager's close button: the WM_DELETE_WINDOW message it sends to the window.
void SendDeleteWindow(Display *display, Window window);

// Every top-level window with a title; with a pid, only those that the process or one of its
// descendants made, as the server knows its clients (the X-Resource extension).
std::vector<Window> TopLevelWindows(Display *display, pid_t pid = 0);

// A text property of the window (WM_NAME, _NET_WM_NAME, ...) as its raw bytes, and its type
// (STRING, UTF8_STRING, ...); empty if the window has none.
std::string TextProperty(Display *display, Window window, const char *name,
                         std::string *type = nullptr);

struct Geometry {
    int x, y, width, height;
    bool operator==(const Geometry &o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Geometry &o) const { return !(*this == o); }
};
std::string ToString(const Geometry &g);
// Where the window's drawable area is on the screen, and its size; all 0 if there is no such
// window.
Geometry WindowGeometry(Display *display, Window window);
// The whole screen, which a full-screen window covers.
Geometry ScreenGeometry(Display *display);

// The OpenGL format of a window, as GLX gives it for the window's visual to any client that
// would draw in it. `found` is false if the window or its visual has no GLX configuration.
struct GlFormat {
    bool found = false;
    unsigned long visual = 0;
    bool rgba = false, double_buffered = false, stereo = false;
    int depth_bits = 0;
};
std::string ToString(const GlFormat &f);
GlFormat WindowGlFormat(Display *display, Window window);
