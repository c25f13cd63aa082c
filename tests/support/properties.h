// A window's properties as any client reads them: the titles in their encodings, lists of
// numbers and atoms, and whether a property is there at all. The tests' one way to read them.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

bool HasProperty(Display *display, Window window, const char *name);

// A text property of the window (WM_NAME, _NET_WM_NAME, ...) as its raw bytes, and its type
// (STRING, UTF8_STRING, ...); empty if the window has none.
std::string TextProperty(Display *display, Window window, const char *name,
                         std::string *type = nullptr);

// The same property's text as X's text functions read it for its type, in UTF-8: a STRING as
// Latin-1, a COMPOUND_TEXT in the character sets it names; empty if none.
std::string TextPropertyAsUtf8(Display *display, Window window, const char *name,
                               std::string *type = nullptr);

// A property of 32-bit items of the type given (CARDINAL, ATOM, ...), whole, as longs (as Xlib
// hands 32-bit items over); empty if the window has none of that type.
std::vector<long> LongsOf(Display *display, Window window, const char *name, Atom type);

// Whether the window's ATOM list `name` holds the atom `item`: a state in _NET_WM_STATE, a hint
// in the root window's _NET_SUPPORTED.
bool Lists(Display *display, Window window, const char *name, const char *item);
