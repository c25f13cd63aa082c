#include "support/test_window.h"

#include <GL/glx.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/glut.h"

namespace {

const unsigned SecondsToShowTheWindow = 10;

// The toolkit waits without end for the server to show a new window, which never happens if a
// window manager does not take it: say so and end, rather than hang until the test's limit.
void NeverShown(int) {
    const char message[] = "The test window was never shown: the toolkit waits for it forever\n";
    if (write(STDERR_FILENO, message, sizeof message - 1) < 0) _exit(1);
    _exit(1);
}

}  // namespace

void OpenTestWindow(int width, int height) {
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    signal(SIGALRM, NeverShown);
    alarm(SecondsToShowTheWindow);
    glutCreateWindow("tests");
    alarm(0);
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
