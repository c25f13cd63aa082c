// The command line goes whole to the toolkit: it takes its own options, the program ignores
// everything else, and where the toolkit cannot go on it ends the program itself, with status 1
// and its own report, before any window is shown. The program never prints a word of its own.
// What the toolkit's report says is the toolkit's: the tests judge only that it is the toolkit's.
// freeglut's Windows back end reads a few options as Windows knows them: each case says what
// each build does.

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/program.h"
#include "support/top_level_windows.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

// What the program does with a command line, in one build.
struct Outcome {
    bool runs = true;  // shows its window and runs until Esc; if not, ends with status 1 unshown
    bool toolkit_reports = false;  // the toolkit prints a report of its own on stderr
    bool iconic = false;           // the window asks to start as an icon
    // Windows opens the window minimised, and paints no frames in a minimised window.
    bool minimised = false;
};

struct CommandLineCase {
    std::string name;
    std::vector<std::string> arguments;
    Outcome native, windows;
};

void PrintTo(const CommandLineCase &c, std::ostream *os) { *os << c.name; }

class StartedWith : public XServerTest, public ::testing::WithParamInterface<CommandLineCase> {
  protected:
    const Outcome &Expected() const {
        return TestingTheWindowsBuild() ? GetParam().windows : GetParam().native;
    }
};

// Whether the window asks to start iconified: the one trace of -iconic that a server without
// a window manager keeps, since it maps the window all the same.
bool StartsIconic(Display *display, Window window) {
    XWMHints *hints = XGetWMHints(display, window);
    if (hints == nullptr) return false;
    const bool iconic = (hints->flags & StateHint) != 0 && hints->initial_state == IconicState;
    XFree(hints);
    return iconic;
}

// Stands for the tests' own display, which is known only once the test runs.
const char kThisDisplay[] = "{DISPLAY}";

std::vector<std::string> WithThisDisplay(std::vector<std::string> arguments) {
    const char *name = std::getenv("DISPLAY");
    for (std::string &a : arguments) {
        if (a == kThisDisplay) a = name ? name : "";
    }
    return arguments;
}

// What the program must print on stderr: the toolkit's report, or nothing at all. The toolkit
// starts each report with its name and the program's ("freeglut (iluminacao): "); nothing may
// come before it.
::testing::AssertionResult SaysOnly(const std::string &error, const Outcome &outcome) {
    const std::string toolkit = "freeglut (";
    if (outcome.toolkit_reports ? error.rfind(toolkit, 0) == 0 : error.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << (outcome.toolkit_reports ? "not the toolkit's report alone" : "not silent")
           << "; it says: " << error;
}

const double kMinimisedStillFor = 1;  // seconds in which a drawing window shows many frames

TEST_P(StartedWith, TheToolkitTakesItsOptionsAndTheProgramRunsOrTheToolkitEndsIt) {
    const Outcome &expected = Expected();
    Program program(WithThisDisplay(GetParam().arguments));
    if (!expected.runs) {
        std::string why;
        EXPECT_EQ(program.WaitForWindow(display_, 10, &why), 0u) << "a window was shown";
        const int status = program.WaitForExit();
        EXPECT_EQ(status, 1) << "not the toolkit's exit but " << status
                             << " (-1: still running; over 128: killed by a signal)";
        EXPECT_EQ(program.Stdout(), "");
        EXPECT_TRUE(SaysOnly(program.Stderr(), expected));
        return;
    }

    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(TopLevelWindows(display_).size(), 1u);
    // Start-up sets the position and size after the toolkit has read the command line, so
    // -geometry never changes them.
    EXPECT_EQ(WindowGeometry(display_, window), OpenedWithoutWindowManager())
        << ToString(WindowGeometry(display_, window));
    EXPECT_EQ(StartsIconic(display_, window), expected.iconic);

    if (expected.minimised) {
        EXPECT_THROW(CaptureLaterFrame(display_, window, 3, kMinimisedStillFor), std::runtime_error)
            << "a minimised window shows frames";
    } else {
        CaptureLaterFrame(display_, window);  // it goes on drawing
    }
    ASSERT_TRUE(program.Running()) << "stderr: " << program.Stderr();
    ASSERT_TRUE(Focus(display_, window));
    PressKeys(display_, {XK_Escape});
    EXPECT_EQ(program.WaitForExit(), 0);
    // With -gldebug the toolkit prints every OpenGL error after each frame, so silence also
    // means the frames raised none.
    EXPECT_EQ(program.Stdout(), "");
    EXPECT_TRUE(SaysOnly(program.Stderr(), expected));
}

const Outcome kRuns;
const Outcome kRunsIconic = {true, false, true};
const Outcome kStartsMinimised = {true, false, true, true};
const Outcome kToolkitEndsIt = {false, true};
// freeglut for Windows takes the display's name for a Windows display device's, which it
// asks for the screen's size; finding none, it warns and goes on with the whole screen.
const Outcome kWarnsOfTheDisplay = {true, true};

INSTANTIATE_TEST_SUITE_P(
    , StartedWith,
    ::testing::Values(
        // Under Wine the byte 0xFF, no character in a UTF-8 locale, reaches the program as
        // whatever Wine makes of it: junk all the same.
        CommandLineCase{"NotTheToolkits",
                        {"foo", "--bar", "-x", "1", "--help", "a", "d", "e", "\xff"},
                        kRuns,
                        kRuns},
        CommandLineCase{"Sync", {"-sync"}, kRuns, kRuns},
        CommandLineCase{"Iconic", {"-iconic"}, kRunsIconic, kStartsMinimised},
        CommandLineCase{"GlDebug", {"-gldebug"}, kRuns, kRuns},
        CommandLineCase{"Direct", {"-direct"}, kRuns, kRuns},
        CommandLineCase{"Geometry", {"-geometry", "300x200+10+20"}, kRuns, kRuns},
        CommandLineCase{"GeometryTooSmall", {"-geometry", "0x0"}, kRuns, kRuns},
        CommandLineCase{"GeometryNotOne", {"-geometry", "foo"}, kRuns, kRuns},
        CommandLineCase{"Display", {"-display", kThisDisplay}, kRuns, kWarnsOfTheDisplay},
        CommandLineCase{"EmptyDisplayMeansThisOne", {"-display", ""}, kRuns, kWarnsOfTheDisplay},
        CommandLineCase{
            "AllMixed",
            {"one", "-sync", "two", "-iconic", "-gldebug", "-geometry", "1x1-5-5", "three"},
            kRunsIconic,
            kStartsMinimised},
        CommandLineCase{
            "DisplayThatCannotBeOpened", {"-display", ":9999"}, kToolkitEndsIt, kWarnsOfTheDisplay},
        CommandLineCase{"DisplayWithoutName", {"-display"}, kToolkitEndsIt, kToolkitEndsIt},
        CommandLineCase{
            "GeometryWithoutValue", {"junk", "-geometry"}, kToolkitEndsIt, kToolkitEndsIt},
        // Xvfb, like most X servers today, has indirect rendering switched off. Windows has no
        // such thing: its toolkit takes the option and does nothing with it.
        CommandLineCase{"Indirect", {"-indirect"}, kToolkitEndsIt, kRuns}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return info.param.name; });

}  // namespace
