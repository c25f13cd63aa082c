// The benchmarks, registered by the main for the run at hand.
#pragma once

// The program's frame in each lighting mode against its floor, in the window that this
// process has open: "Frame/ambient", "Frame/diffuse" and "Frame/specular", each with the
// counters frame_us and floor_us (the times of one frame), x_floor (their ratio) and cubes_pct
// (how much of the window the cubes cover).
void RegisterFrameBenchmarks();

// "Startup": the real program's start-up and peak memory against the minimal programs, each
// started on $DISPLAY.
void RegisterStartupBenchmark();
