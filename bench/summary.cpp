#include "summary.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "modes.h"

namespace {

// What the frame at the window's size and the start-up may cost, against what they are
// measured against. Full screen has no target: those figures show how the cost grows.
const double FrameTarget = 1.15;
const double StartupTarget = 1.10;
const double MemoryTarget = 1.30;

void PrintRatio(const Spread &s, double target) {
    std::printf("%.3fx [%.3f-%.3f]", s.median, s.low, s.high);
    if (target > 0.0) {
        std::printf("  target %.2fx: %s", target, s.median <= target ? "met" : "MISSED");
    }
    std::printf("\n");
}

void PrintFrames(const Figures &figures, const std::vector<SizeRun> &runs) {
    // The cubes' share of the window is what the frame draws beyond its floor's clear.
    std::printf("Frame against its floor (clear and swap in the same window):\n");
    std::printf("  %-24s %-9s %6s %9s %9s  %s\n", "size", "mode", "cubes", "frame", "floor",
                "frame / floor");
    for (const SizeRun &run : runs) {
        const std::string size = ToString(run.size);
        const bool windowed = IsWindowSize(run.size);
        const std::string where = std::to_string(run.size.width) + " x " +
                                  std::to_string(run.size.height) +
                                  (windowed ? " window" : " full screen");
        for (const Mode &mode : Modes) {
            const std::string name = std::string("Frame/") + mode.name;
            std::printf("  %-24s %-9s ", where.c_str(), mode.name);
            if (!figures.Has(size, name, "x_floor")) {
                std::printf("not measured\n");
                continue;
            }
            std::printf("%5.1f%% %6.2f ms %6.2f ms  ", figures.Get(size, name, "cubes_pct").median,
                        figures.Get(size, name, "frame_us").median / 1e3,
                        figures.Get(size, name, "floor_us").median / 1e3);
            PrintRatio(figures.Get(size, name, "x_floor"), windowed ? FrameTarget : 0.0);
        }
    }
}

// A start-up figure ("ms" or "MB") of the program against both minimal programs: the target
// is against the one that draws nothing; the one that draws a triangle shows how much of the
// rest any drawing costs.
void PrintStartup(const Figures &figures, const std::string &size, const std::string &what,
                  const std::string &unit, double target) {
    if (!figures.Has(size, "Startup", unit + "_x_minimal")) {
        std::printf("  %-26s not measured\n", what.c_str());
        return;
    }
    std::printf("  %-26s ", what.c_str());
    PrintRatio(figures.Get(size, "Startup", unit + "_x_minimal"), target);
    std::printf("  %-26s ", "  against one triangle");
    PrintRatio(figures.Get(size, "Startup", unit + "_x_triangle"), 0.0);
    std::printf("      %.1f %s, minimal_window %.1f %s, minimal_triangle %.1f %s\n",
                figures.Get(size, "Startup", unit).median, unit.c_str(),
                figures.Get(size, "Startup", "minimal_" + unit).median, unit.c_str(),
                figures.Get(size, "Startup", "triangle_" + unit).median, unit.c_str());
}

}  // namespace

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintSummary(const Figures &figures, const std::vector<SizeRun> &runs) {
    std::printf("\nMedians over the repetitions, their range in brackets.\n");
    PrintFrames(figures, runs);
    for (const SizeRun &run : runs) {
        if (!IsWindowSize(run.size)) continue;
        std::printf("Start-up, in the %d x %d window:\n", run.size.width, run.size.height);
        const std::string size = ToString(run.size);
        PrintStartup(figures, size, "start-up to first frame", "ms", StartupTarget);
        PrintStartup(figures, size, "peak resident memory", "MB", MemoryTarget);
    }
    std::printf("On %ld cores; load average (1, 5, 15 min) before and after each size:\n",
                sysconf(_SC_NPROCESSORS_ONLN));
    for (const SizeRun &run : runs) {
        std::printf("  %-10s %s, then %s\n", ToString(run.size).c_str(), run.load_before.c_str(),
                    run.load_after.c_str());
    }
}
