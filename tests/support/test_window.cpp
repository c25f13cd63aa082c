#include "support/test_window.h"

#include <GL/glx.h>

#include "support/process.h"
#include "support/program_window.h"
#include "support/watchdog.h"

void OpenTestWindow(int width, int height) {
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    // The window's showing is bounded against a hang only, as every wait of the tests is. Should
    // the toolkit itself wait without end for a window that is never shown, the watchdog ends the
    // test before its time limit and names this step.
    const Step step("the opening of the test window");
    OpenProgramWindow(&argc, argv, name, width, height, kPatienceSeconds);
}

Image CaptureTestWindow() {
    glFinish();
    return CaptureWindow(TestDisplay(), TestWindow());
}

Display *TestDisplay() { return glXGetCurrentDisplay(); }
Window TestWindow() { return glXGetCurrentDrawable(); }
