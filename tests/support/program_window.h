// The program's window opened in a process of one's own, with the program's own AbreAJanela
// (src/app/window.h), for the tests and the benchmarks that call the program's functions there.
// Only the toolkit's calls and the platform's, as the program makes them: no X call of its own,
// so that the Windows build of the benchmarks opens its window with it too (ProgramWindow.cmake).
#pragma once

#include <functional>

#include "app/window.h"

// Opens the window as the program does, of the size given (the program's own unless told
// otherwise), titled in Latin-1 as given, with the command line given (a name alone is enough:
// the toolkit's options are for the program's user); then runs the toolkit's loop until it has
// shown the window and told it its size, and throws if it has not within `seconds`. Its display
// callback then does nothing: the caller draws by calling display() itself, or registers the
// program's own callbacks, as main does. Once a process, as the toolkit can be set up once.
void OpenProgramWindow(int *argc, char **argv, const char *title, int width = JanelaLargura,
                       int height = JanelaAltura, double seconds = 10);

// Runs the toolkit's loop a step at a time, its events and then its timers (where Up's and
// Down's requests are carried out), until done() returns true (true) or the time is up (false).
bool StepUntil(const std::function<bool()> &done, double seconds = 10);
