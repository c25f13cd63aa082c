#include "support/test_window.h"

#include <GL/glx.h>
#include <signal.h>
#include <unistd.h>

#include "support/program_window.h"

namespace {

const double SecondsToShowTheWindow = 10;
// The toolkit itself waits without end for the server to show a new window, which never happens
// if a window manager does not take it: a while after the wait's own limit, say so and end,
// rather than hang until the test's limit.
const unsigned SecondsToGiveUp = 15;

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
    signal(SIGALRM, NeverShown);
    alarm(SecondsToGiveUp);
    OpenProgramWindow(&argc, argv, name, width, height, SecondsToShowTheWindow);
    alarm(0);
}

Image CaptureTestWindow() {
    glFinish();
    return CaptureWindow(TestDisplay(), TestWindow());
}

Display *TestDisplay() { return glXGetCurrentDisplay(); }
Window TestWindow() { return glXGetCurrentDrawable(); }
