// The real program, started as a user starts it, with its output caught and its window found.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

class Program {
  public:
    // Starts build/iluminacao with the given arguments on $DISPLAY.
    explicit Program(const std::vector<std::string> &arguments = {});
    ~Program();  // kills it if it still runs
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // The program's top-level window, once the server shows it; 0 if none in time.
    Window WaitForWindow(Display *display, double seconds = 10);

    // Waits for the process to end: its exit status, or -1 if it did not end in time, or
    // 128 + the signal that killed it.
    int WaitForExit(double seconds = 10);
    bool Running();
    void Kill(int signal);

    std::string Stdout() const;
    std::string Stderr() const;

  private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::string stdout_path_, stderr_path_;
};

// Every top-level window of the program whose process id is pid (_NET_WM_PID), or, where the
// toolkit sets none, every top-level window with a title.
std::vector<Window> TopLevelWindows(Display *display, pid_t pid);

// The window's title property as its raw bytes, and its type (STRING, UTF8_STRING, ...).
std::string TitleBytes(Display *display, Window window, std::string *type = nullptr);

struct Geometry {
    int x, y, width, height;
};
// Where the window's drawable area is on the screen, and its size.
Geometry WindowGeometry(Display *display, Window window);
