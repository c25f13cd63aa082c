/*
 * Measures the Windows executables in a folder at several sizes. The folder is checked once,
 * before anything starts; then each size gets its own X server, the frame benchmark under Wine
 * and, at the window's size, the start-up benchmark. Results for all sizes gather in one Figures
 * object, keyed by size, which the closing summary and plot read. An exception while measuring a
 * size is reported and turns the exit status to 1, but the remaining sizes still run.
 */
#include "windows_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "benchmarks.h"
#include "figures.h"
#include "modes.h"
#include "plot.h"
#include "summary.h"
#include "support/program.h"
#include "support/windows_build.h"
#include "support/x_server.h"
#include "wine_run.h"

namespace {

// Wine's start and the repetitions of three modes, with room for a loaded machine.
const double FrameBenchSeconds = 600;

// Throws at the first of the four paths that does not exist. The caller runs this outside its try
// block, so a missing executable ends the whole run instead of counting as one failed size.
WindowsBuild FindWindowsBuild(const std::string &folder) {
    const WindowsBuild build = {folder + "/iluminacao.exe", folder + "/bench/minimal_window.exe",
                                folder + "/bench/minimal_triangle.exe",
                                folder + "/bench/frame_bench_windows.exe"};
    for (const std::string *path :
         {&build.program, &build.minimal_window, &build.minimal_triangle, &build.frame_bench}) {
        if (!std::filesystem::exists(*path)) {
            throw std::runtime_error("no " + *path + " (scripts/bench --windows builds it)");
        }
    }
    return build;
}

// Calls Get without asking Has first, so the figures of each mode must already have been added for
// this size.
void PrintFrames(const Figures &figures, const std::string &size) {
    for (const Mode &mode : Modes) {
        const std::string name = std::string("Frame/") + mode.name;
        const Spread ratio = figures.Get(size, name, "x_floor");
        std::printf(
            "%-16s frame %8.1f us  floor %8.1f us  x_floor %.3f [%.3f-%.3f]  %.0f iterations\n",
            name.c_str(), figures.Get(size, name, "frame_us").median,
            figures.Get(size, name, "floor_us").median, ratio.median, ratio.low, ratio.high,
            figures.Get(size, name, "iterations").median);
    }
}

// The Windows frame benchmark at this size, on $DISPLAY, under Wine; its figures are added.
void MeasureFrames(const WindowsBuild &build, FrameSize size, int repetitions, Figures *figures) {
    // Declared before the program, so it is destroyed after it, on an exception too.
    const WineRun wine;
    // This folder is removed when wine goes out of scope, so the figures have to be read before
    // returning.
    const std::string path = wine.Folder() + "/figures";
    // The .exe opens the file itself, hence the Windows form of the path; it parses the size as
    // WIDTHxHEIGHT, such as 700x500.
    const std::vector<std::string> arguments = {WindowsPath(path), ToString(size),
                                                std::to_string(repetitions)};
    Program program(wine.CommandFor(build.frame_bench, arguments));
    const int status = program.WaitForExit(FrameBenchSeconds);
    if (status != 0) {
        throw std::runtime_error(std::string("the frame benchmark under Wine ") +
                                 (status == -1 ? "did not end in time" : "failed") + ": " +
                                 program.Stderr());
    }
    figures->AddFrom(path);
    PrintFrames(*figures, ToString(size));
}

// Google Benchmark's run of the start-up, with the flags that the main gave it.
void MeasureStartup(const WindowsBuild &build, FrameSize size, Figures *figures) {
    RegisterWindowsStartupBenchmark(build);
    FiguresReporter reporter(ToString(size), figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace

int MeasureWindowsBuild(const std::string &folder, const std::vector<FrameSize> &sizes,
                        int repetitions, const std::string &plot) {
    const WindowsBuild build = FindWindowsBuild(folder);
    Figures figures;
    std::vector<SizeRun> runs;
    int status = 0;
    for (const FrameSize size : sizes) {
        std::printf("\n== %d x %d %s, the Windows build under Wine ==\n", size.width, size.height,
                    IsWindowSize(size) ? "window" : "full screen");
        std::fflush(stdout);
        SizeRun run{size, LoadAverage(), ""};
        try {
            // Lives only inside the try block: the server is gone before the closing load average
            // is read and the next size begins.
            const PrivateXServer server(ScreenFor(size));
            server.UseInThisProcess();
            MeasureFrames(build, size, repetitions, &figures);
            if (IsWindowSize(size)) MeasureStartup(build, size, &figures);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "The run at %s failed: %s\n", ToString(size).c_str(), e.what());
            status = 1;
        }
        // Reached after a failure too, so a failed size keeps its row in the summary, with "not
        // measured" where frame figures are lacking.
        run.load_after = LoadAverage();
        runs.push_back(run);
    }
    benchmark::Shutdown();
    std::printf("\nThe Windows build under Wine:");
    PrintSummary(figures, runs);
    if (!plot.empty()) {
        Plot(figures, runs, plot);
        std::printf("Frame time against pixel count: %s\n", plot.c_str());
    }
    return status;
}
