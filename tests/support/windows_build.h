// The Windows build of the program, which the tests start under Wine in place of the native one
// when ILUMINACAO_WINDOWS_EXE names the cross-built .exe (the tests labelled "windows"): how it
// is started, and what the tests see differently there, and why.
//
// Wherever the tests expect something else of the Windows build, they ask
// TestingTheWindowsBuild() and say why beside it:
// - where the window opens: OpenedWithoutWindowManager() below;
// - twm, which leaves the window to the user to place, and Down under a panel: the tests that
//   say so instead of running, kPlacedByTheUserUnderWine and kDownUnderAPanelWithWine below;
// - the title's X properties, which Wine writes itself from the Windows title: the locales'
//   table in startup_test.cpp;
// - the command-line options that freeglut's Windows back end reads otherwise: the table of
//   command lines in command_line_test.cpp;
// - the line ends of what the toolkit prints: LineEnd() below;
// - the keys that Windows keeps for itself, which the storm leaves out: WindowsKeepsTheKey()
//   (the storm itself does not run against the Windows build yet: README, "Windows").
// Everything else is the same check on both builds.
#pragma once

#include <X11/X.h>

#include <string>
#include <vector>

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

// Under twm the Windows build's window waits for the user to place it: Wine gives its position
// as the program's (PPosition), not the user's (USPosition), and twm's stock settings then
// have the user place a new window with the pointer, holding the whole X server meanwhile.
// Nothing else can be tested there, so those tests say so instead of running.
extern const char kPlacedByTheUserUnderWine[];
// Under icewm and jwm, whose top panels make them place a new window lower, Down brings the
// Windows build's window back to where Windows puts it, the drawable area at (4, 23), under the
// panel, not to where the window manager first put it: the Windows build asks for the position
// it opened at, the native one finds where the window really opened. A fault of the Windows
// build on such desktops, still open: those tests say so instead of running.
extern const char kDownUnderAPanelWithWine[];

// How the program's C runtime ends a line that it writes to the terminal: "\n", or under
// Windows "\r\n", which its C runtime writes for each "\n" of a text.
std::string LineEnd();

// Whether Windows takes the key for its own keyboard interface of the window, in the Windows
// build: the toolkit hands Alt, alone or with another key, and F10 to Windows' default
// handling, where Alt or F10 opens the window's menu, in which the program's loop stops until
// Esc or a click, and Alt+F4 closes the window.
bool WindowsKeepsTheKey(KeySym key);
