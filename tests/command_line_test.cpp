// The command line goes whole to the toolkit: it takes its own options, the program ignores
// everything else, and where the toolkit cannot go on it says so itself and exits with 1.

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/program.h"
#include "support/x_server_test.h"

namespace {

struct RunCase {
    std::string name;
    std::vector<std::string> arguments;
    bool iconic = false;  // the toolkit asks for the window to start as an icon
};

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

class StartedWith : public XServerTest, public ::testing::WithParamInterface<RunCase> {};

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

TEST_P(StartedWith, RunsAsWithoutThemAndSaysNothing) {
    Program program(WithThisDisplay(GetParam().arguments));
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);

    EXPECT_EQ(TopLevelWindows(display_).size(), 1u);
    // Start-up sets the position and size after the toolkit has read the command line, so
    // -geometry never changes them.
    const Geometry g = WindowGeometry(display_, window);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 700);
    EXPECT_EQ(g.height, 500);
    EXPECT_EQ(StartsIconic(display_, window), GetParam().iconic);

    CaptureLaterFrame(display_, window);  // it goes on drawing
    ASSERT_TRUE(program.Running()) << "stderr: " << program.Stderr();
    ASSERT_TRUE(Focus(display_, window));
    PressKeys(display_, {XK_Escape});
    EXPECT_EQ(program.WaitForExit(), 0);
    // With -gldebug the toolkit prints every OpenGL error after each frame, so silence also
    // means the frames raised none.
    EXPECT_EQ(program.Stdout(), "");
    EXPECT_EQ(program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    , StartedWith,
    ::testing::Values(
        RunCase{"NotTheToolkits", {"foo", "--bar", "-x", "1", "--help", "a", "d", "e", "\xff"}},
        RunCase{"Sync", {"-sync"}}, RunCase{"Iconic", {"-iconic"}, true},
        RunCase{"GlDebug", {"-gldebug"}}, RunCase{"Direct", {"-direct"}},
        RunCase{"Geometry", {"-geometry", "300x200+10+20"}},
        RunCase{"GeometryTooSmall", {"-geometry", "0x0"}},
        RunCase{"GeometryNotOne", {"-geometry", "foo"}},
        RunCase{"Display", {"-display", kThisDisplay}},
        RunCase{"EmptyDisplayMeansThisOne", {"-display", ""}},
        RunCase{"AllMixed",
                {"one", "-sync", "two", "-iconic", "-gldebug", "-geometry", "1x1-5-5", "three"},
                true}),
    [](const ::testing::TestParamInfo<RunCase> &info) { return info.param.name; });

struct FailureCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;  // after "freeglut (program): "
    bool more = false;    // Xlib may add its own report of the failed request after it
};

void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class FailsWith : public ::testing::TestWithParam<FailureCase> {};

std::string Escaped(const std::string &text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

TEST_P(FailsWith, TheToolkitsMessageAndStatus1) {
    Program program(GetParam().arguments);
    const int status = program.WaitForExit();
    EXPECT_EQ(status, 1) << "not an exit of its own but " << status
                         << " (-1: still running; over 128: killed by a signal)";
    EXPECT_EQ(program.Stdout(), "");
    const std::regex expected("freeglut \\([^)\n]*\\): " + Escaped(GetParam().message) + "\n" +
                              (GetParam().more ? "(X Error[^]*)?" : ""));
    const std::string error = program.Stderr();
    EXPECT_TRUE(std::regex_match(error, expected)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    , FailsWith,
    ::testing::Values(
        FailureCase{
            "DisplayThatCannotBeOpened", {"-display", ":9999"}, "failed to open display ':9999'"},
        FailureCase{"DisplayWithoutName",
                    {"-display"},
                    "-display parameter must be followed by display name"},
        FailureCase{"GeometryWithoutValue",
                    {"junk", "-geometry"},
                    "-geometry parameter must be followed by window geometry settings"},
        // Xvfb, like most X servers today, has indirect rendering switched off.
        FailureCase{"Indirect",
                    {"-indirect"},
                    "Unable to create OpenGL 1.0 context (flags 0, profile 0)",
                    true}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

}  // namespace
