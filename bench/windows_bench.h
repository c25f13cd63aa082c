// The Windows build under Wine (iluminacao_bench --windows=FOLDER): at each size, on an X
// server of its own, the Windows frame benchmark (windows_frame_bench.cpp), which times the
// program's frame against its floor in the .exe as the native frame benchmark does in this
// program; at the window's size, the start-up of the .exe files, as for the native programs.
#pragma once

#include <string>
#include <vector>

#include "bench_window.h"

// FOLDER is the Windows build's (build-windows/); each frame benchmark runs that many
// repetitions. Prints what it measured as the native run does, draws the frame's time against
// the pixel count into PLOT if it is not empty, and returns the exit status.
int MeasureWindowsBuild(const std::string &folder, const std::vector<FrameSize> &sizes,
                        int repetitions, const std::string &plot);
