// The program's frame (display) in each lighting mode against its floor, the least any frame
// costs: the same window cleared as display clears it, and swapped. Floor and frame alternate,
// one each an iteration, so that whatever else the machine does weighs on both alike; each is
// timed up to glFinish. Mesa's software swap waits itself until the X server has the image, so
// each frame pays for its pixels reaching the window, natively and under Wine alike.
//
// One source for both builds: the Windows build runs under Wine. The benchmarks are
// Frame/MODE/WIDTH/HEIGHT: in the window as it opens (700/500), or full screen on a screen of
// that size, made so by the program's own Up. The toolkit can be set up only once a process and
// a window covers only its own screen, so each run measures one size, chosen with
// --benchmark_filter=/WIDTH/HEIGHT/, on an X server of that size (for the window, any larger
// one). scripts/bench runs them so.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/window.h"
#include "platform/glut.h"
#include "support/program_window.h"
// After gl.h: Windows' gl.h stops at OpenGL 1.1, and the pixel count needs 1.5's queries.
#include <GL/glext.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Mode {
    const char *name;
    int value;
};
const Mode Modes[] = {
    {"ambient", ModoAmbiente},
    {"diffuse", ModoDifuso},
    {"specular", ModoEspecular},
};

struct Size {
    int width, height;
    bool operator==(const Size &o) const { return width == o.width && height == o.height; }
};
std::string ToString(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The window as it opens, then the screens that Up fills on a laptop, a projector and a large
// monitor.
const Size WindowSize = {JanelaLargura, JanelaAltura};
const Size Sizes[] = {WindowSize, {1280, 720}, {1920, 1080}, {3840, 2160}};

const char Title[] = "frame_bench";

Size reshaped = {0, 0};  // what the toolkit last told the window's size to be

void ReshapeAndNote(int width, int height) {
    reshape(width, height);
    reshaped = {width, height};
}

// Opens the window as the program opens its own (AbreAJanela), then for a size other than the
// window's presses Up and steps the toolkit's loop until the window covers the screen, which
// must be of that size. Returns what went wrong, or nothing.
std::string Open(Size size) {
    static int argc = 1;
    static char name[] = "frame_bench";
    static char *argv[] = {name, nullptr};
    try {
        OpenProgramWindow(&argc, argv, Title);
    } catch (const std::exception &e) {
        return e.what();
    }
    init();
    glutReshapeFunc(ReshapeAndNote);
    ReshapeAndNote(JanelaLargura, JanelaAltura);  // what the toolkit has told the window
    if (size == WindowSize) return "";
    const Size screen = {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)};
    if (!(screen == size)) return "the screen is " + ToString(screen) + ", not " + ToString(size);
    arrow_keys(GLUT_KEY_UP, 0, 0);
    const bool full = StepUntil([&] {
        return reshaped == screen && glutGet(GLUT_WINDOW_X) == 0 && glutGet(GLUT_WINDOW_Y) == 0;
    });
    return full ? "" : "the window never covered the screen: it was told " + ToString(reshaped);
}

// The window that this run measures in, opened for the first benchmark that runs.
std::string OpenOnce(Size size) {
    static Size opened = {0, 0};
    static std::string failed;
    if (opened.width == 0) {
        opened = size;
        failed = Open(size);
    }
    if (!(opened == size)) {
        return "this run measures at " + ToString(opened) +
               ": one size a run (--benchmark_filter=/WIDTH/HEIGHT/)";
    }
    return failed;
}

void FloorFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

double TimeFrame(void (*frame)()) {
    const Clock::time_point start = Clock::now();
    frame();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Function>
Function Gl(const char *name) {
    return reinterpret_cast<Function>(glutGetProcAddress(name));
}

// How much of the window the cubes cover in one frame, the part that costs more than the
// floor's clear: the pixels they write, counted by the GPU as the fragments that pass the depth
// test. The nearer cube is drawn first, so where the cubes overlap no pixel is counted twice.
double CubesPercent(Size size) {
    static const auto gen = Gl<PFNGLGENQUERIESPROC>("glGenQueries");
    static const auto begin = Gl<PFNGLBEGINQUERYPROC>("glBeginQuery");
    static const auto end = Gl<PFNGLENDQUERYPROC>("glEndQuery");
    static const auto result = Gl<PFNGLGETQUERYOBJECTUIVPROC>("glGetQueryObjectuiv");
    static const auto remove = Gl<PFNGLDELETEQUERIESPROC>("glDeleteQueries");
    if (!gen || !begin || !end || !result || !remove) return 0.0;
    GLuint query = 0, pixels = 0;
    gen(1, &query);
    begin(GL_SAMPLES_PASSED, query);
    display();
    end(GL_SAMPLES_PASSED);
    result(query, GL_QUERY_RESULT, &pixels);
    remove(1, &query);
    return 100.0 * pixels / (static_cast<double>(size.width) * size.height);
}

void Frame(benchmark::State &state, int mode) {
    const Size size = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const std::string failed = OpenOnce(size);
    if (!failed.empty()) {
        state.SkipWithError(failed.c_str());
        return;
    }
    ModoDeIluminacao = mode;
    LuzAmbEhMax = 0;
    glutMainLoopEvent();  // what the window system sent meanwhile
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
    state.counters["cubes_pct"] = CubesPercent(size);
}

double Min(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char **argv) {
    for (const Size size : Sizes) {
        for (const Mode &mode : Modes) {
            const std::string name = std::string("Frame/") + mode.name;
            benchmark::RegisterBenchmark(name.c_str(), Frame, mode.value)
                ->Args({size.width, size.height})
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->ComputeStatistics("min", Min)
                ->ComputeStatistics("max", Max);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
