// The window that the frame benchmarks draw in, on an X server of this process's own: the
// program's window as it opens, or that window made full screen by the program's Up on a
// screen of the size measured.
#pragma once

#include <string>

struct FrameSize {
    int width = 0, height = 0;
};

// "1920x1080", as on the command line and in the figures.
std::string ToString(FrameSize size);
// Reads "WIDTHxHEIGHT"; false if the text is not one.
bool ParseFrameSize(const std::string &text, FrameSize *size);

// Whether the size is the window's as it opens, which is measured in that window rather than
// full screen.
bool IsWindowSize(FrameSize size);
// The X server's screen for the size ("1920x1080x24"): for the window's, a larger one.
std::string ScreenFor(FrameSize size);

// Starts the X server (for the window's size, a screen larger than the window; otherwise a
// screen of exactly that size), points this process and what it starts at it, opens the
// window as the program does and calls init. Full screen, it then does what Up does and
// returns once the window covers the screen and reshape has been called with the new size.
// The server lasts until the process ends. Throws if any of it fails.
void OpenBenchWindow(FrameSize size);
