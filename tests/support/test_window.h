// A real window and OpenGL context in the test process, opened the way the program opens
// its own, so the program's functions can be called and their state and pixels read back.
#pragma once

#include "support/image.h"

// Opens the window (RGB, double-buffered, depth, 700 x 500 at (0, 0) unless told otherwise)
// and waits until the server shows it. Once per process: each test runs in a process of its own.
void OpenTestWindow(int width = 700, int height = 500);

// The window as the X server knows it, on the toolkit's own connection to the server.
Display *TestDisplay();
Window TestWindow();

// What the window shows now, read through X: the frame that the last swap put there.
Image CaptureTestWindow();
