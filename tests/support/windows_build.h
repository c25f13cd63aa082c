// The Windows build of the program, which the tests start under Wine in place of the native one
// when ILUMINACAO_WINDOWS_EXE names the cross-built .exe (the tests labelled "windows"): how it
// is started, and what the tests see differently there, and why.
//
// Wherever the tests expect something else of the Windows build, they ask
// TestingTheWindowsBuild() and say why beside it:
// - where the window opens: OpenedWithoutWindowManager() below;
// - twm, which would leave the window to the user to place: the tests run under a twm set up
//   to follow the program's position instead (the note on twm below);
// - Down under icewm, which moves the window without telling Wine: the tests that say so
//   instead of running, kMovedWithoutTellingWine below;
// - the title's X properties, which Wine writes itself from the Windows title: the locales'
//   table in startup_test.cpp;
// - the command-line options that freeglut's Windows back end reads otherwise: the table of
//   command lines in command_line_test.cpp;
// - the keys that Windows keeps for itself, which the storm leaves out: WindowsKeepsTheKey()
//   (the storm itself does not run against the Windows build yet: README, "Windows").
// Everything else is the same check on both builds.
#pragma once

#include <X11/X.h>

#include <string>
#include <vector>

#include "support/geometry.h"
#include "support/program.h"

// Whether the tests start the Windows build, and the .exe's path if so.
bool TestingTheWindowsBuild();
std::string WindowsExecutable();

// A Wine prefix (Wine's C: drive and registry) of its own for one run of the .exe, made in
// the empty folder given, from the prefix that the tests' set-up made once in the build
// folder. Two runs that shared one would share one Wine server too, and the
// keys pressed for one could reach the other's window.
void MakeWinePrefix(const std::string &prefix);

// The command that starts the .exe with these arguments under Wine, in the given prefix, with
// the given NAME=value entries in its environment. Throws for an argument that Windows' command
// interpreter, which the .exe is started through, would not pass on as it is.
Command WindowsProgramCommand(const std::vector<std::string> &arguments,
                              const std::vector<std::string> &environment,
                              const std::string &prefix);
// The same for any other .exe (the benchmarks' own), started in the same way.
Command WindowsCommand(const std::string &executable, const std::vector<std::string> &arguments,
                       const std::vector<std::string> &environment, const std::string &prefix);

// A Unix path as a Windows program under Wine names it, on Wine's drive Z:.
std::string WindowsPath(const std::string &path);

// Ends every Wine process of the prefix, and its Wine server, and waits until they are gone:
// Wine's own services would otherwise linger a few seconds after the program's end.
void EndWine(const std::string &prefix);

// Where the window's drawable area is, and its size, when the program opens it with no window
// manager. The program puts its window at the screen's corner. On X the toolkit places the
// drawable area there. On Windows a window's position is its frame's, and Wine keeps the
// Windows frame's size even where it draws none: the frame's corner is at (0, 0), and the
// drawable area lies inside its border and title bar. Under openbox it stays there too: Wine
// asks the window manager to keep the drawable area where Windows puts it (static gravity) and
// to draw its own frame around it.
Geometry OpenedWithoutWindowManager();

// Under twm with its stock settings the Windows build's window would wait for the user to place
// it: Wine gives its position as the program's (PPosition), not the user's (USPosition), and
// twm then has the user place a new window with the pointer, holding the whole X server
// meanwhile (even with the stock NoGrabServer), so that no other client's request, a test's
// XTEST pointer among them, is carried out until the window is placed. The native toolkit gives
// the user's position and is placed at once. A user of twm who runs Windows programs places
// each with the pointer, or sets twm to follow the program's position, as twm's
// UsePPosition "on" does: the tests of the Windows build run under twm set so
// (WindowManagerKind::kTwmAtTheProgramsPosition), where the window opens as with no window
// manager, and say so where they choose it.
//
// Under icewm with a top panel Wine never learns where the window is: icewm tells the window it
// stays where Wine put it, the drawable area at (4, 23) (a synthetic ConfigureNotify), and only
// then moves its frame clear of the panel, the drawable area to (4, 49), with no word to the
// window. Windows' rectangle of the window stays 26 pixels above the window on the screen, so
// the Windows build cannot ask to come back there, and Down brings the window to (4, 23). Under
// jwm, which places the window clear of its panel too but tells it so, Down brings it back to
// where it opened. Down's tests under icewm say so instead of running.
extern const char kMovedWithoutTellingWine[];

// Whether Windows takes the key for its own keyboard interface of the window, in the Windows
// build: the toolkit hands Alt, alone or with another key, and F10 to Windows' default
// handling, where Alt or F10 opens the window's menu, in which the program's loop stops until
// Esc or a click, and Alt+F4 closes the window.
bool WindowsKeepsTheKey(KeySym key);
