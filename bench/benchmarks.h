// The benchmarks, registered by the main for the run at hand.
#pragma once

#include <string>

// The program's frame in each lighting mode against its floor, in the window that this
// process has open: "Frame/ambient", "Frame/diffuse" and "Frame/specular", each with the
// counters frame_us and floor_us (the times of one frame), x_floor (their ratio) and cubes_pct
// (how much of the window the cubes cover).
void RegisterFrameBenchmarks();

// "Startup": the real program's start-up and peak memory against the minimal programs, each
// started on $DISPLAY.
void RegisterStartupBenchmark();

// The Windows build's .exe files, cross-built by scripts/windows.
struct WindowsBuild {
    std::string program, minimal_window, minimal_triangle, frame_bench;
};

// "Startup" of the Windows build: the .exe files, each started under Wine in a Wine prefix of
// its own, on $DISPLAY, with the same figures.
void RegisterWindowsStartupBenchmark(const WindowsBuild &build);
