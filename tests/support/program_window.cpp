#include "support/program_window.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/glut.h"

namespace {

// What the toolkit has told of the window while it is being opened.
bool shown = false;
// No real size is negative, so -1 cannot match the requested size before the first report.
int reshaped_width = -1, reshaped_height = -1;

// A window covered by others still counts as shown; only a hidden one does not.
void NoteStatus(int status) { shown = status != GLUT_HIDDEN; }

void NoteSize(int width, int height) {
    reshaped_width = width;
    reshaped_height = height;
}

}  // namespace

bool StepUntil(const std::function<bool()> &done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Handles what is pending and returns, unlike glutMainLoop, so done() is asked again after
        // each step.
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OpenProgramWindow(int *argc, char **argv, const char *title, int width, int height,
                       double seconds) {
    AbreAJanela(argc, argv, title, width, height);
    glutDisplayFunc([] {});
    glutWindowStatusFunc(NoteStatus);
    glutReshapeFunc(NoteSize);
    const bool ready = StepUntil(
        [&] { return shown && reshaped_width == width && reshaped_height == height; }, seconds);
    glutWindowStatusFunc(nullptr);
    glutReshapeFunc(nullptr);
    if (!ready) {
        throw std::runtime_error(std::string("the window was never shown at its size: ") +
                                 (shown ? "shown" : "not shown") + ", last told " +
                                 std::to_string(reshaped_width) + "x" +
                                 std::to_string(reshaped_height));
    }
}
