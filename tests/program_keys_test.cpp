// The real program driven from the keyboard, with real key events from the X server, and judged
// by what its window shows: the lighting modes, full screen and back, and the ways it ends.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/program.h"
#include "support/x_server_test.h"

namespace {

// What a frame shows, in the terms that the lighting modes differ by. The cubes spin a degree a
// frame, so tests judge these properties, never exact pixels.
struct Look {
    int width = 0, height = 0;
    long lit = 0;              // pixels that are not the black background
    long off_base = 0;         // lit pixels off the flat base colour, 8-bit (127.5, 76.5, 0)
    int max_blue = 0;          // the cubes have no blue: only a specular highlight brings it
    long unsaturated_red = 0;  // lit pixels whose red is below 255
    size_t shades = 0;         // distinct lit colours
    // The picture's extent from the window's centre, in half window heights, up and right.
    double top = 0, bottom = 0, left = 0, right = 0;
};

std::string ToString(const Look &l) {
    std::ostringstream s;
    s << l.width << "x" << l.height << ": " << l.lit << " lit, " << l.off_base
      << " not the base colour, blue up to " << l.max_blue << ", " << l.unsaturated_red
      << " with red below 255, " << l.shades << " shades, extent top " << l.top << " bottom "
      << l.bottom << " left " << l.left << " right " << l.right;
    return s.str();
}

Look LookAt(const Image &frame) {
    Look l;
    l.width = frame.width;
    l.height = frame.height;
    std::set<int> shades;
    int top = frame.height, bottom = -1, left = frame.width, right = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Rgb &c = frame.at(x, y);
            if (c == Rgb{0, 0, 0}) continue;
            ++l.lit;
            l.off_base += std::abs(c.r - 127.5) > 1 || std::abs(c.g - 76.5) > 1 || c.b != 0;
            l.max_blue = std::max(l.max_blue, c.b);
            l.unsaturated_red += c.r < 255;
            shades.insert(c.r << 16 | c.g << 8 | c.b);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    }
    l.shades = shades.size();
    const double half_width = frame.width / 2.0, half_height = frame.height / 2.0;
    l.top = (half_height - top) / half_height;
    l.bottom = (half_height - bottom) / half_height;
    l.left = (left - half_width) / half_height;
    l.right = (right - half_width) / half_height;
    return l;
}

enum class Shown { kFlat, kDiffuse, kSpecular, kDiffuseWhite, kSpecularWhite };

const long kSilhouettes = 5000;  // far fewer lit pixels than the two cubes cover
const long kSomePixels = 100;
const int kHighlightBlue = 10;
const size_t kShaded = 10;  // distinct colours: a flat silhouette has one

::testing::AssertionResult Shows(const Look &l, Shown what) {
    const bool white = what == Shown::kDiffuseWhite || what == Shown::kSpecularWhite;
    const bool specular = what == Shown::kSpecular || what == Shown::kSpecularWhite;
    bool ok = l.lit > kSilhouettes;
    if (what == Shown::kFlat) {
        ok = ok && l.off_base == 0;
    } else {
        ok = ok && l.shades > kShaded;
        // The white ambient alone brings red to 1.0 on every lit face; the dim one leaves the
        // faces turned from the lights well below it.
        ok = ok && (white ? l.unsaturated_red == 0 : l.unsaturated_red > kSomePixels);
        ok = ok && (specular ? l.max_blue > kHighlightBlue : l.max_blue == 0);
    }
    if (ok) return ::testing::AssertionSuccess();
    const char *names[] = {"flat colour", "diffuse shading", "specular highlights",
                           "diffuse with white ambient", "specular with white ambient"};
    return ::testing::AssertionFailure()
           << "expected " << names[static_cast<int>(what)] << ", the frame has " << ToString(l);
}

// Where the scene lies in any window whose viewport and aspect ratio follow it: the 90-degree
// vertical field of view puts a point (x, y, z) at x / -z and y / -z half heights right of and
// above the centre. As the cubes turn, the extreme corners range over these bounds: the far
// cube's top (y = 3, nearest z from -7 to -6.59) and left side, the near cube's bottom (y = -1,
// nearest z from -4 to -3.59) and right side.
const double kTopMin = 3 / 7.0, kTopMax = 0.4555;
const double kBottomMin = -0.2789, kBottomMax = -1 / 4.0;
const double kLeftMin = -0.3101, kLeftMax = -0.2541;
const double kRightMin = 0.4168, kRightMax = 0.5186;
const double kPixelGrid = 0.01;  // 2.5 pixels of a 500-pixel window

bool Within(double value, double low, double high) {
    return value > low - kPixelGrid && value < high + kPixelGrid;
}

::testing::AssertionResult FillsTheWindow(const Look &l) {
    if (Within(l.top, kTopMin, kTopMax) && Within(l.bottom, kBottomMin, kBottomMax) &&
        Within(l.left, kLeftMin, kLeftMax) && Within(l.right, kRightMin, kRightMax)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the scene is not laid out on the whole window: " << ToString(l);
}

class DrivenProgram : public XServerTest {
  protected:
    void TearDown() override {
        program_.reset();
        window_manager_.reset();
        XServerTest::TearDown();
    }

    // Starts the program, under openbox if asked, and gives its window the keyboard.
    void Start(bool with_window_manager) {
        ASSERT_FALSE(WindowManagerRuns(display_)) << "these tests need a screen of their own";
        if (with_window_manager) window_manager_ = std::make_unique<WindowManager>(display_);
        program_ = std::make_unique<Program>();
        window_ = ShownWindow(*program_);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(Focus(display_, window_));
        opened_ = WindowGeometry(display_, window_);
    }

    // Presses the keys and returns what the window shows once they have taken effect.
    Look After(const std::vector<KeySym> &keys) {
        PressKeys(display_, keys);
        return LookAt(CaptureLaterFrame(display_, window_));
    }

    // Whether the window comes to the geometry and stays there while frames go on.
    bool Settles(const Geometry &expected) {
        CaptureLaterFrame(display_, window_);
        WaitUntil([&] { return WindowGeometry(display_, window_) == expected; });
        CaptureLaterFrame(display_, window_);
        return WindowGeometry(display_, window_) == expected;
    }

    Geometry Now() { return WindowGeometry(display_, window_); }

    // Esc, then the end: status 0 and not a word on the terminal over the whole run.
    void ExpectEscEndsQuietly() {
        PressKeys(display_, {XK_Escape});
        EXPECT_EQ(program_->WaitForExit(), 0);
        EXPECT_EQ(program_->Stdout(), "");
        EXPECT_EQ(program_->Stderr(), "");
    }

    std::unique_ptr<WindowManager> window_manager_;
    std::unique_ptr<Program> program_;
    Window window_ = 0;
    Geometry opened_{};
};

struct KeyStep {
    std::string what;
    std::vector<KeySym> keys;
    Shown shown;
};

TEST_F(DrivenProgram, EachKeyChangesWhatTheNextFramesShow) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    const std::vector<KeyStep> steps = {
        {"at start-up", {}, Shown::kFlat},
        {"e", {XK_e}, Shown::kSpecular},
        {"d, after the specular mode", {XK_d}, Shown::kDiffuse},
        {"1", {XK_1}, Shown::kDiffuseWhite},
        {"1 again", {XK_1}, Shown::kDiffuse},
        {"1, then d again", {XK_1, XK_d}, Shown::kDiffuse},
        {"e, then 1", {XK_e, XK_1}, Shown::kSpecularWhite},
        // Left is 100, the code of "d"; Right is 102.
        {"Left, Right, upper-case letters, other keys",
         {XK_Left, XK_Right, XK_A, XK_D, XK_E, XK_2, XK_0, XK_q, XK_space, XK_Return},
         Shown::kSpecularWhite},
        {"a", {XK_a}, Shown::kFlat},
        {"1 in the ambient mode", {XK_1}, Shown::kFlat},
        {"d, after 1 in the ambient mode", {XK_d}, Shown::kDiffuse},
    };
    for (const KeyStep &step : steps) {
        EXPECT_TRUE(Shows(After(step.keys), step.shown)) << "after " << step.what;
    }
    ExpectEscEndsQuietly();
}

class UnderEitherSetUp : public DrivenProgram, public ::testing::WithParamInterface<bool> {};

TEST_P(UnderEitherSetUp, UpCoversTheScreenAndDownBringsBackTheWindowAsItOpened) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    const Geometry screen = ScreenGeometry(display_);
    EXPECT_EQ(opened_.width, 700);
    EXPECT_EQ(opened_.height, 500);
    if (!GetParam()) {
        EXPECT_EQ(opened_.x, 0);
        EXPECT_EQ(opened_.y, 0);
    }
    // The diffuse mode with the white ambient, which the "e" that Up's code equals would end.
    EXPECT_TRUE(Shows(After({XK_d, XK_1}), Shown::kDiffuseWhite));
    EXPECT_TRUE(FillsTheWindow(After({})));

    PressKeys(display_, {XK_Up});
    EXPECT_TRUE(Settles(screen)) << "after Up: " << ToString(Now());
    Look look = After({});
    EXPECT_EQ(look.width, screen.width);
    EXPECT_EQ(look.height, screen.height);
    EXPECT_TRUE(FillsTheWindow(look));
    EXPECT_TRUE(Shows(look, Shown::kDiffuseWhite));

    PressKeys(display_, {XK_Up});
    EXPECT_TRUE(Settles(screen)) << "after Up twice: " << ToString(Now());

    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after Down: " << ToString(Now());
    look = After({});
    EXPECT_EQ(look.width, 700);
    EXPECT_EQ(look.height, 500);
    EXPECT_TRUE(FillsTheWindow(look));
    EXPECT_TRUE(Shows(look, Shown::kDiffuseWhite));

    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after Down twice: " << ToString(Now());

    // Moved and resized from outside, as a user does through the window manager.
    const Geometry elsewhere = {200, 150, 400, 300};
    XMoveResizeWindow(display_, window_, elsewhere.x, elsewhere.y, elsewhere.width,
                      elsewhere.height);
    XSync(display_, False);
    EXPECT_TRUE(WaitUntil([&] { return Now().width == elsewhere.width; }));
    EXPECT_NE(Now(), opened_);
    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after a move and Down: " << ToString(Now());

    // Resized, then full screen: Down brings back the window as it opened, not as it was
    // before Up. (Without a window manager the toolkit's full screen covers the screen only
    // from where the window opened, so it is not moved here.)
    XResizeWindow(display_, window_, elsewhere.width, elsewhere.height);
    XSync(display_, False);
    EXPECT_TRUE(WaitUntil([&] { return Now().width == elsewhere.width; }));
    PressKeys(display_, {XK_Up});
    EXPECT_TRUE(Settles(screen)) << "after a resize and Up: " << ToString(Now());
    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after a resize, Up and Down: " << ToString(Now());

    // Pressed at once, the two are likely read in one batch of events.
    PressKeys(display_, {XK_Up, XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after Up and Down at once: " << ToString(Now());
    PressKeys(display_, {XK_Up});
    EXPECT_TRUE(Settles(screen)) << "after Up once more: " << ToString(Now());

    ExpectEscEndsQuietly();
}

TEST_P(UnderEitherSetUp, ClosingTheWindowEndsTheProgramQuietly) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    After({XK_e});  // a few frames drawn, with lighting on
    if (GetParam()) {
        AskWindowManagerToClose(display_, window_);
    } else {
        SendDeleteWindow(display_, window_);
    }
    EXPECT_EQ(program_->WaitForExit(), 0);
    EXPECT_EQ(program_->Stdout(), "");
    EXPECT_EQ(program_->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(, UnderEitherSetUp, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "UnderOpenbox" : "NoWindowManager";
                         });

}  // namespace
