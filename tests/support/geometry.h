// Where a window is on the screen and how big, as the X server has it, and the screen itself.
#pragma once

#include <X11/Xlib.h>

#include <string>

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
