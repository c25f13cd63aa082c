// The keyboard, as a user drives a window with it: the focus given to the window, and real key
// presses from the X server.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "support/process.h"

// Gives the window the keyboard focus, as a window manager does on a click, with the pointer
// over it, and waits until the server reports it there. Keys pressed with PressKeys then go to it.
bool Focus(Display *display, Window window, double seconds = kPatienceSeconds);

// Presses and releases each key in turn through XTEST, as the keyboard does: real key events
// from the server to the focused window, not events sent by a client. A symbol on the shifted
// level of its key (XK_A, XK_exclam) is typed with Shift held. All are sent at once, so the
// program may read them in one go.
void PressKeys(Display *display, const std::vector<KeySym> &keys);
