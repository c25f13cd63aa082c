// What a window shows, captured through the X server as 8-bit RGB.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/process.h"

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};
std::string ToString(const Rgb &c);

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row by row, top row first, as on screen
    const Rgb &at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the window's contents from the server (XGetImage), after the server has
// processed everything sent so far.
Image CaptureWindow(Display *display, Window window);

// What the window shows once its picture has changed `changes` times since the call. For a
// program that draws frame after frame, the last of those frames was started after the call,
// so it shows the effect of any key pressed before the call. Captures that fail while the
// window changes size are tried again. Throws if the picture stands still for `seconds`.
Image CaptureLaterFrame(Display *display, Window window, int changes = 3,
                        double seconds = kPatienceSeconds);

// Writes a binary PPM, for looking at a failing frame.
void SavePpm(const Image &image, const std::string &path);
