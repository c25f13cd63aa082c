#include "bench_window.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/window.h"
#include "platform/glut.h"
#include "support/program.h"
#include "support/test_window.h"
#include "support/x_server.h"

namespace {

// The tests' screen, larger than the window, for the window as it opens.
const char WindowScreen[] = "1280x1024x24";
const char ScreenDepth[] = "x24";
const double FullScreenSeconds = 10;

PrivateXServer *server = nullptr;

void EndServer() { delete server; }

FrameSize reshaped;

void ReshapeAndNote(int width, int height) {
    reshape(width, height);
    reshaped = {width, height};
}

}  // namespace

std::string ToString(FrameSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

bool ParseFrameSize(const std::string &text, FrameSize *size) {
    int width = 0, height = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &end) != 2) return false;
    if (width <= 0 || height <= 0) return false;
    *size = {width, height};
    return true;
}

bool IsWindowSize(FrameSize size) {
    return size.width == JanelaLargura && size.height == JanelaAltura;
}

void OpenBenchWindow(FrameSize size) {
    const bool windowed = IsWindowSize(size);
    server =
        new PrivateXServer(windowed ? std::string(WindowScreen) : ToString(size) + ScreenDepth);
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
