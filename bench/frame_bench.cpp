// The program's frame (display) in each lighting mode, against the floor that no frame can go
// below: the same window cleared as display clears it, and swapped. Floor and frame alternate,
// one each per iteration, so whatever else the machine is doing weighs on both alike.

#include <GL/glx.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "app/app_state.h"
#include "app/frame.h"
#include "benchmarks.h"
#include "figures.h"
#include "modes.h"
#include "platform/glut.h"
#include "support/test_window.h"

namespace {

using Clock = std::chrono::steady_clock;

void FloorFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

// Swaps return before the work is done: wait until the pixels are drawn and the server has
// put them in the window, so each frame is charged all of its own cost.
double TimeFrame(void (*frame)()) {
    const Clock::time_point start = Clock::now();
    frame();
    glFinish();
    XSync(glXGetCurrentDisplay(), False);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How much of the last frame the cubes cover, on the black background: the part of the window
// that costs more than the floor's clear.
double CubesPercent(const Image &frame) {
    const auto cubes = std::count_if(frame.pixels.begin(), frame.pixels.end(),
                                     [](const Rgb &pixel) { return pixel != Rgb{}; });
    return frame.pixels.empty() ? 0.0 : 100.0 * static_cast<double>(cubes) / frame.pixels.size();
}

void Frame(benchmark::State &state, int mode) {
    ModoDeIluminacao = mode;
    LuzAmbEhMax = 0;
    glutMainLoopEvent();  // take the exposures that other windows left
    // Untimed: a mode's first frame compiles its shaders, once in the program's life.
    TimeFrame(FloorFrame);
    TimeFrame(display);
    double floor = 0.0, frame = 0.0;
    for (auto _ : state) {
        floor += TimeFrame(FloorFrame);
        const double seconds = TimeFrame(display);
        frame += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame * 1e6 / iterations;
    state.counters["floor_us"] = floor * 1e6 / iterations;
    state.counters["x_floor"] = frame / floor;
    state.counters["cubes_pct"] = CubesPercent(CaptureTestWindow());
}

}  // namespace

void RegisterFrameBenchmarks() {
    for (const Mode &mode : Modes) {
        const std::string name = std::string("Frame/") + mode.name;
        WithRange(benchmark::RegisterBenchmark(name.c_str(), Frame, mode.value))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}
