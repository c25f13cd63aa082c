// The windows that a window manager would manage, which process made each, and the close
// button's message to one.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <vector>

// Every top-level window with a title that a window manager would manage: not those that
// bypass it (override-redirect: menus, tooltips, Wine's input-method windows). With a pid,
// only those made by a process in the process group that pid leads, as the server knows its
// clients (the X-Resource extension): a Program's process, and what it starts, also once
// reparented (Wine's processes are).
std::vector<Window> TopLevelWindows(Display *display, pid_t pid = 0);

// The process id of the client that made the window, as the server knows it; -1 if unknown.
pid_t CreatorPid(Display *display, Window window);

// A window manager's close button: the WM_DELETE_WINDOW message it sends to the window.
void SendDeleteWindow(Display *display, Window window);
