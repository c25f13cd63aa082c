// A window's properties as any client reads them: the titles in their encodings, and whether a
// property is there at all.
#pragma once

#include <X11/Xlib.h>

#include <string>

bool HasProperty(Display *display, Window window, const char *name);

// A text property of the window (WM_NAME, _NET_WM_NAME, ...) as its raw bytes, and its type
// (STRING, UTF8_STRING, ...); empty if the window has none.
std::string TextProperty(Display *display, Window window, const char *name,
                         std::string *type = nullptr);

// The same property's text as X's text functions read it for its type, in UTF-8: a STRING as
// Latin-1, a COMPOUND_TEXT in the character sets it names; empty if none.
std::string TextPropertyAsUtf8(Display *display, Window window, const char *name,
                               std::string *type = nullptr);
