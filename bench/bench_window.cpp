#include "bench_window.h"

#include <cstdlib>
#include <stdexcept>

#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/window.h"
#include "platform/glut.h"
#include "support/geometry.h"
#include "support/process.h"
#include "support/test_window.h"
#include "support/x_server.h"

namespace {

// The tests' screen, larger than the window, for the window as it opens.
const char WindowScreen[] = "1280x1024x24";
const char ScreenDepth[] = "x24";
const double FullScreenSeconds = 10;
const long MaxSide = 32767;  // the largest screen side that X can describe

PrivateXServer *server = nullptr;

// Up does its work in the toolkit's idle callback, one loop step after the key, and only the
// toolkit's own main loop calls that, which never returns here: the benchmark keeps the
// callback as it is registered (the link wraps glutIdleFunc) and calls it as that loop would.
void (*idle)() = nullptr;

void EndServer() { delete server; }

FrameSize reshaped;

void ReshapeAndNote(int width, int height) {
    reshape(width, height);
    reshaped = {width, height};
}

}  // namespace

extern "C" void __real_glutIdleFunc(void (*callback)());
extern "C" void __wrap_glutIdleFunc(void (*callback)()) {
    idle = callback;
    __real_glutIdleFunc(callback);
}

std::string ToString(FrameSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool ParseFrameSize(const std::string &text, FrameSize *size) {
    const char *start = text.c_str();
    char *end = nullptr;
    const long width = std::strtol(start, &end, 10);
    if (end == start || *end != 'x') return false;
    start = end + 1;
    const long height = std::strtol(start, &end, 10);
    if (end == start || *end != '\0') return false;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) return false;
    *size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

std::string ScreenFor(FrameSize size) {
    return IsWindowSize(size) ? std::string(WindowScreen) : ToString(size) + ScreenDepth;
}

bool IsWindowSize(FrameSize size) {
    return size.width == JanelaLargura && size.height == JanelaAltura;
}

void OpenBenchWindow(FrameSize size) {
    const bool windowed = IsWindowSize(size);
    server = new PrivateXServer(ScreenFor(size));
    // Ended at the very last, after the toolkit's own clean-up at exit, which still talks to it.
    std::atexit(EndServer);
    server->UseInThisProcess();

    OpenTestWindow(JanelaLargura, JanelaAltura);
    init();
    glutReshapeFunc(ReshapeAndNote);
    ReshapeAndNote(JanelaLargura, JanelaAltura);
    if (windowed) return;

    arrow_keys(GLUT_KEY_UP, 0, 0);
    Display *display = TestDisplay();
    const Geometry screen = ScreenGeometry(display);
    const bool full = WaitUntil(
        [&] {
            glutMainLoopEvent();
            if (idle != nullptr) idle();
            return WindowGeometry(display, TestWindow()) == screen &&
                   reshaped.width == screen.width && reshaped.height == screen.height;
        },
        FullScreenSeconds);
    if (!full) {
        throw std::runtime_error("the window is " +
                                 ToString(WindowGeometry(display, TestWindow())) +
                                 ", not full screen (" + ToString(screen) + ")");
    }
}
