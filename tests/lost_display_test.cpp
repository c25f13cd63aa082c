// The program's X server gone from under it, at each moment of its life from the window's making
// on: the program always ends, with status 1 and one line that says the display was lost (or the
// toolkit's line, where the toolkit ended first of it), and never hangs. (Xlib's own handler for a
// lost connection calls exit(), and the toolkit's clean-up at exit could then wait for ever on a
// lock the GL library held.)
//
// Each run has an X server of its own, started here, so that the test's own server lives on. The
// moments start once the window exists: an X server that ends earlier, in the toolkit's set-up,
// can meet the GL driver's own fault (docs/limitations.md), which the program does not control.

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "support/image.h"
#include "support/process.h"
#include "support/program.h"
#include "support/windows_build.h"
#include "support/x_server.h"

namespace {

// Each moment, this many times, each run on a server of its own: the moments are races between
// the server's end and what the program does then, so one run of each proves little.
const int kRuns = 8;

enum class Moment {
    WindowMade,       // the window exists: the toolkit is making its GL context and mapping it
    WindowMapped,     // the server maps it: the first frame is on its way
    FirstFrameDrawn,  // the window shows the scene
    MidRun,           // the picture has changed a few times since
};

struct LostDisplayCase {
    std::string name;
    Moment moment;
};

void PrintTo(const LostDisplayCase &c, std::ostream *os) { *os << c.name; }

// The program's window (the only one on the server, which runs no window manager), 0 if none.
Window OnlyWindow(Display *display) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return 0;
    }
    if (children == nullptr) return 0;
    const Window window = count > 0 ? children[0] : 0;
    XFree(children);
    return window;
}

bool Viewable(Display *display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The scene is drawn once the window's picture holds more than its clear colour.
bool ShowsTheScene(Display *display, Window window) {
    const Image frame = CaptureWindow(display, window);
    std::set<std::tuple<int, int, int>> colours;
    for (const Rgb &p : frame.pixels) {
        colours.insert({p.r, p.g, p.b});
        if (colours.size() > 1) return true;
    }
    return false;
}

// Waits, on the test's own connection to the program's server, until the moment has come; false
// if it never does, or the program ends first.
bool WaitForMoment(Display *display, Program &program, Moment moment) {
    auto until = [&](const std::function<bool()> &done, const char *file = __builtin_FILE(),
                     int line = __builtin_LINE()) {
        return WaitUntil([&] { return !program.Running() || done(); }, kPatienceSeconds, file,
                         line) &&
               program.Running();
    };
    Window window = 0;
    if (!until([&] { return (window = OnlyWindow(display)) != 0; })) return false;
    if (moment == Moment::WindowMade) return true;
    if (!until([&] { return Viewable(display, window); })) return false;
    if (moment == Moment::WindowMapped) return true;
    if (!until([&] { return ShowsTheScene(display, window); })) return false;
    if (moment == Moment::FirstFrameDrawn) return true;
    CaptureLaterFrame(display, window);
    return program.Running();
}

// Debian 13's Mesa GLX says this line of its own when the server goes while it makes the
// window's drawable, before the program can know the connection is lost.
const char kDriversLine[] = "failed to create drawable\n";

// One line: the program's; or, while the window is being made, the toolkit's where the toolkit
// ended first of a fault the lost connection caused (a GL context it could not make), and the
// driver's own line before either.
::testing::AssertionResult SaysItLostTheDisplay(const std::string &error, const std::string &name,
                                                Moment moment) {
    const bool making = moment == Moment::WindowMade;
    const std::string ours =
        making && error.rfind(kDriversLine, 0) == 0 ? error.substr(sizeof kDriversLine - 1) : error;
    const bool one_line = !ours.empty() && ours.find('\n') == ours.size() - 1;
    if (ours == "iluminacao: lost the connection to the display " + name + "\n" ||
        (making && one_line && ours.rfind("freeglut (", 0) == 0)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not one line that the display was lost: " << error;
}

class LostDisplay : public ::testing::TestWithParam<LostDisplayCase> {};

TEST_P(LostDisplay, EndsWithOneLineAndStatusOne) {
    if (TestingTheWindowsBuild()) {
        GTEST_SKIP() << "the X11 build's own end on a lost connection; Wine meets it its own way";
    }
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + " of " + std::to_string(kRuns));
        PrivateXServer server;
        server.UseInThisProcess();
        Display *display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot connect to the run's X server " << server.Name();
        Program program;
        const bool came = WaitForMoment(display, program, GetParam().moment);
        // The test's own connection goes first, so that only the program meets the server's end.
        XCloseDisplay(display);
        ASSERT_TRUE(came) << "the moment never came: the program "
                          << (program.Running() ? "still runs" : "ended") << ", status "
                          << program.WaitForExit(0) << "; stderr: " << program.Stderr();
        kill(server.Pid(), SIGKILL);

        const int status = program.WaitForExit();
        ASSERT_NE(status, -1) << "the program did not end in " << kPatienceSeconds
                              << " s once its X server had gone; stderr: " << program.Stderr();
        EXPECT_EQ(status, 1) << "stderr: " << program.Stderr();
        EXPECT_TRUE(SaysItLostTheDisplay(program.Stderr(), server.Name(), GetParam().moment));
        EXPECT_EQ(program.Stdout(), "");
        if (HasFailure()) break;
    }
    TestXServer()->UseInThisProcess();
}

INSTANTIATE_TEST_SUITE_P(
    AtEachMoment, LostDisplay,
    ::testing::Values(LostDisplayCase{"AsTheWindowIsMade", Moment::WindowMade},
                      LostDisplayCase{"AsItMaps", Moment::WindowMapped},
                      LostDisplayCase{"AfterTheFirstFrame", Moment::FirstFrameDrawn},
                      LostDisplayCase{"MidRun", Moment::MidRun}),
    [](const ::testing::TestParamInfo<LostDisplayCase> &info) { return info.param.name; });

}  // namespace
