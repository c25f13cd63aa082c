#include "support/test_window.h"

#include <GL/glx.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/glut.h"

void OpenTestWindow(int width, int height) {
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow("tests");
    glutDisplayFunc([] {});  // the tests draw by calling display() themselves

    Display *display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        glutMainLoopEvent();
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        if (attributes.map_state == IsViewable) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the test window was never shown");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

Image CaptureTestWindow() {
    glFinish();
    return CaptureWindow(TestDisplay(), TestWindow());
}

Display *TestDisplay() { return glXGetCurrentDisplay(); }
Window TestWindow() { return glXGetCurrentDrawable(); }
