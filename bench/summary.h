// The summary at the end of a run: every figure as a ratio to what it is compared with, its
// median and range over the repetitions, size by size, beside its target where it has one.
#pragma once

#include <string>
#include <vector>

#include "bench_window.h"
#include "figures.h"

// One size measured, and the machine's load average (/proc/loadavg) around it.
struct SizeRun {
    FrameSize size;
    std::string load_before, load_after;
};

std::string LoadAverage();  // "1-min 5-min 15-min", as uptime shows them

void PrintSummary(const Figures &figures, const std::vector<SizeRun> &runs);
