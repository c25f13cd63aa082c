// A real window and OpenGL context in the test process, opened the way the program opens its
// own (support/program_window.h), so the program's functions can be called and their state and
// pixels read back.
#pragma once

#include <X11/Xlib.h>

#include "support/image.h"

// Opens the window (700 x 500 unless told otherwise) and waits until the server shows it. Once
// per process: each test runs in a process of its own.
void OpenTestWindow(int width = 700, int height = 500);

// The window as the X server knows it, on the toolkit's own connection to the server.
Display *TestDisplay();
Window TestWindow();

// What the window shows now, read through X: the frame that the last swap put there.
Image CaptureTestWindow();
