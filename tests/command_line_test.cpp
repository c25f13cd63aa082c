// The command line goes whole to the toolkit: it takes its own options, the program ignores
// everything else, and where the toolkit cannot go on it says so itself and exits with 1.
// freeglut's Windows back end reads a few options as Windows knows them: each case says what
// each build does.

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <regex>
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
    bool runs = true;     // shows its window and runs until Esc; if not, ends with status 1
    std::string message;  // the toolkit's words on stderr after "freeglut (program): ", if any
    bool more = false;    // Xlib may add its own report of the failed request after them
    bool iconic = false;  // the window asks to start as an icon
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

std::string Escaped(const std::string &text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// What the program must print: the toolkit's message, its lines ended as the program's C
// runtime ends them, or nothing.
::testing::AssertionResult SaysExactly(const std::string &error, const Outcome &outcome) {
    if (outcome.message.empty()) {
        if (error.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "it says: " << error;
    }
    const std::string message = std::regex_replace(outcome.message, std::regex("\n"), LineEnd());
    const std::regex expected("freeglut \\([^)\n]*\\): " + Escaped(message) + LineEnd() +
                              (outcome.more ? "(X Error[^]*)?" : ""));
    if (std::regex_match(error, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "it says: " << error;
}

const double kMinimisedStillFor = 1;  // seconds in which a drawing window shows many frames

TEST_P(StartedWith, TheToolkitTakesItsOptionsAndTheProgramRunsOrSaysWhyNot) {
    const Outcome &expected = Expected();
    Program program(WithThisDisplay(GetParam().arguments));
    if (!expected.runs) {
        const int status = program.WaitForExit();
        EXPECT_EQ(status, 1) << "not an exit of its own but " << status
                             << " (-1: still running; over 128: killed by a signal)";
        EXPECT_EQ(program.Stdout(), "");
        EXPECT_TRUE(SaysExactly(program.Stderr(), expected));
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
    EXPECT_TRUE(SaysExactly(program.Stderr(), expected));
}

const Outcome kRuns;
const Outcome kRunsIconic = {true, "", false, true};
const Outcome kStartsMinimised = {true, "", false, true, true};
Outcome Fails(const std::string &message, bool more = false) { return {false, message, more}; }
// freeglut for Windows takes the display's name for a Windows display device's, which it
// asks for the screen's size; finding none, it warns and goes on with the whole screen.
const Outcome kWarnsOfTheDisplay = {
    true,
    "fgPlatformInitialize: CreateDC failed, Screen size info may be incorrect\n"
    "This is quite likely caused by a bad '-display' parameter"};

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
        CommandLineCase{"DisplayThatCannotBeOpened",
                        {"-display", ":9999"},
                        Fails("failed to open display ':9999'"),
                        kWarnsOfTheDisplay},
        CommandLineCase{"DisplayWithoutName",
                        {"-display"},
                        Fails("-display parameter must be followed by display name"),
                        Fails("-display parameter must be followed by display name")},
        CommandLineCase{"GeometryWithoutValue",
                        {"junk", "-geometry"},
                        Fails("-geometry parameter must be followed by window geometry settings"),
                        Fails("-geometry parameter must be followed by window geometry settings")},
        // Xvfb, like most X servers today, has indirect rendering switched off. Windows has no
        // such thing: its toolkit takes the option and does nothing with it.
        CommandLineCase{"Indirect",
                        {"-indirect"},
                        Fails("Unable to create OpenGL 1.0 context (flags 0, profile 0)", true),
                        kRuns}),
    [](const ::testing::TestParamInfo<CommandLineCase> &info) { return info.param.name; });

}  // namespace
