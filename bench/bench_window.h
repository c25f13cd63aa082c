// The benchmark's own window, opened as the program opens its own, with the program's start-up
// state; the frame benchmarks draw in it.
#pragma once

// 700 x 500 at (0, 0), double-buffered RGB with depth; returns once the server shows it.
void OpenBenchWindow();
