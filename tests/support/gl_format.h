// The OpenGL format of a window, as GLX gives it for the window's visual to any client that
// would draw in it.
#pragma once

#include <X11/Xlib.h>

#include <string>

// `found` is false if the window or its visual has no GLX configuration.
struct GlFormat {
    bool found = false;
    unsigned long visual = 0;
    bool rgba = false, double_buffered = false, stereo = false;
    int depth_bits = 0;
};
std::string ToString(const GlFormat &f);
GlFormat WindowGlFormat(Display *display, Window window);
