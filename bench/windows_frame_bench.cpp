// The frame benchmark of the Windows build, which iluminacao_bench --windows runs under Wine:
// the program's frame (display) in each lighting mode against its floor, the same window
// cleared as display clears it and swapped, measured as frame_bench.cpp measures the native
// build's. Floor and frame alternate, one each an iteration, each timed up to glFinish; the
// cubes' share of the window is read from the last frame. Google Benchmark is not built for
// Windows here: repetitions.h runs the repetitions as it does.
//
//   frame_bench_windows.exe FIGURES SIZE [REPETITIONS]
//
// SIZE is the window's 700x500, or the screen's size, which the window is then made to cover by
// the program's Up. The figures go to the file FIGURES, one a line, as Figures (figures.h)
// reads them: "SIZE Frame/MODE FIGURE STATISTIC VALUE".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/window.h"
#include "modes.h"
#include "platform/glut.h"
#include "repetitions.h"

namespace {

using Clock = std::chrono::steady_clock;

const char *const Statistics[] = {"median", "min", "max"};
const double SecondsToOpen = 10;

// Up does its work in the toolkit's idle callback, which only the toolkit's own loop calls: the
// link wraps glutIdleFunc to keep the callback, and the benchmark calls it as that loop would.
void (*idle)() = nullptr;
int reshaped_width = 0, reshaped_height = 0;
// The link wraps glutSwapBuffers too: asked, it counts the cubes' pixels before the swap, in
// the back buffer, where the frame is still whole.
bool count_cubes = false;
double cubes_percent = 0.0;

void ReshapeAndNote(int width, int height) {
    reshape(width, height);
    reshaped_width = width;
    reshaped_height = height;
}

void CountCubes() {
    std::vector<unsigned char> pixels(static_cast<size_t>(reshaped_width) * reshaped_height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, reshaped_width, reshaped_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    size_t cubes = 0;
    for (size_t i = 0; i < pixels.size(); i += 3) {
        if (pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0) ++cubes;
    }
    cubes_percent = pixels.empty() ? 0.0 : 300.0 * static_cast<double>(cubes) / pixels.size();
}

}  // namespace

extern "C" void __real_glutIdleFunc(void (*callback)());
extern "C" void __wrap_glutIdleFunc(void (*callback)()) {
    idle = callback;
    __real_glutIdleFunc(callback);
}

extern "C" void __real_glutSwapBuffers();
extern "C" void __wrap_glutSwapBuffers() {
    if (count_cubes) CountCubes();
    __real_glutSwapBuffers();
}

namespace {

void FloorFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}

// Swaps return before the work is done: wait until the pixels are drawn. The swap itself waits
// for the X server to take the image (Mesa's software swap puts it through shared memory and
// waits for the server), under Wine as natively.
double TimeFrame(void (*frame)()) {
    const Clock::time_point start = Clock::now();
    frame();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the toolkit's loop, a step at a time, until done() or the time is up.
bool StepUntil(bool (*done)(int, int), int width, int height) {
    const Clock::time_point deadline =
        Clock::now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(SecondsToOpen));
    while (!done(width, height)) {
        if (Clock::now() > deadline) return false;
        glutMainLoopEvent();
        if (idle != nullptr) idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool Reshaped(int width, int height) {
    return reshaped_width == width && reshaped_height == height;
}

// Opens the window as the program does; for a size other than the window's, Up makes it cover
// the screen, which must then be of that size.
void OpenWindow(int width, int height) {
    static int argc = 1;
    static char name[] = "frame_bench_windows";
    static char *argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(JanelaX, JanelaY);
    glutInitWindowSize(JanelaLargura, JanelaAltura);
    glutCreateWindow(name);
    init();
    glutDisplayFunc([] {});  // the benchmark draws by calling display() itself
    glutReshapeFunc(ReshapeAndNote);
    if (!StepUntil(Reshaped, JanelaLargura, JanelaAltura)) {
        throw std::runtime_error("the window was never shown at its size");
    }
    if (width == JanelaLargura && height == JanelaAltura) return;
    if (glutGet(GLUT_SCREEN_WIDTH) != width || glutGet(GLUT_SCREEN_HEIGHT) != height) {
        throw std::runtime_error("the screen is not " + std::to_string(width) + "x" +
                                 std::to_string(height));
    }
    arrow_keys(GLUT_KEY_UP, 0, 0);
    if (!StepUntil(Reshaped, width, height)) {
        throw std::runtime_error("the window never covered the screen");
    }
}

Repetition FrameRepetition(int mode, long iterations) {
    ModoDeIluminacao = mode;
    LuzAmbEhMax = 0;
    glutMainLoopEvent();  // take what the window system sent meanwhile
    // Untimed: a mode's first frame compiles its shaders, once in the program's life.
    TimeFrame(FloorFrame);
    TimeFrame(display);
    double floor = 0.0, frame = 0.0;
    for (long i = 0; i < iterations; ++i) {
        floor += TimeFrame(FloorFrame);
        frame += TimeFrame(display);
    }
    count_cubes = true;
    display();
    count_cubes = false;
    const double n = static_cast<double>(iterations);
    Repetition repetition;
    repetition.seconds = frame;
    repetition.figures = {{"frame_us", frame * 1e6 / n},
                          {"floor_us", floor * 1e6 / n},
                          {"x_floor", frame / floor},
                          {"cubes_pct", cubes_percent}};
    return repetition;
}

void Save(const Aggregates &aggregates, const std::string &size, const std::string &path) {
    FILE *out = std::fopen(path.c_str(), "wb");  // "\n" alone, as Figures reads
    if (out == nullptr) throw std::runtime_error("cannot write " + path);
    for (const auto &[name, figures] : aggregates) {
        for (const auto &[figure, aggregate] : figures) {
            const double values[] = {aggregate.median, aggregate.min, aggregate.max};
            for (int s = 0; s < 3; ++s) {
                std::fprintf(out, "%s %s %s %s %.17g\n", size.c_str(), name.c_str(), figure.c_str(),
                             Statistics[s], values[s]);
            }
        }
    }
    if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char **argv) {
    int width = 0, height = 0;
    if (argc < 3 || argc > 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s FIGURES WIDTHxHEIGHT [REPETITIONS]\n", argv[0]);
        return 2;
    }
    try {
        OpenWindow(width, height);
        RepetitionPlan plan;
        if (argc == 4) plan.repetitions = std::atoi(argv[3]);
        std::vector<TimedCase> cases;
        for (const Mode &mode : Modes) {
            const int value = mode.value;
            cases.push_back({std::string("Frame/") + mode.name, [value](long iterations) {
                                 return FrameRepetition(value, iterations);
                             }});
        }
        Save(RunInterleaved(cases, plan), argv[2], argv[1]);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
