// The program built with the generic platform (src/platform/generic.cpp), as for a system whose
// GLUT is not X11's: its own code makes no X call (Generic.MakesNoXCallOfItsOwn checks its
// symbols) and leaves the window to the toolkit alone. Run here on X all the same, it opens its
// window, draws, answers the keys, covers the screen on Up and comes back where it opened on Down
// under a window manager, and ends on Esc, as the build for X11 does.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/desktops.h"
#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/look.h"
#include "support/process.h"
#include "support/program.h"
#include "support/program_test.h"
#include "support/window_manager.h"
#include "support/x_server_test.h"

namespace {

// The generic build, started on a desktop of the tests' table.
class GenericProgram : public DrivenProgram {
  protected:
    void Start(const Desktop &desktop) {
        DrivenProgram::Start(desktop, {}, ILUMINACAO_GENERIC_PATH);
    }
};

TEST_F(GenericProgram, OpensDrawsAndAnswersTheKeys) {
    ASSERT_NO_FATAL_FAILURE(Start(kNoWm));
    EXPECT_EQ(Now(), (Geometry{0, 0, 700, 500})) << ToString(Now());

    const Image frame = CaptureLaterFrame(display_, window_, 1);
    EXPECT_NE(CaptureLaterFrame(display_, window_, 1).pixels, frame.pixels)
        << "the cubes do not turn";

    const struct {
        std::string what;
        std::vector<KeySym> keys;
        Shown shown;
    } steps[] = {
        {"at start-up", {}, Shown::kFlat}, {"d", {XK_d}, Shown::kDiffuse},
        {"e", {XK_e}, Shown::kSpecular},   {"1", {XK_1}, Shown::kSpecularWhite},
        {"a", {XK_a}, Shown::kFlat},
    };
    for (const auto &step : steps) {
        EXPECT_TRUE(Shows(After(step.keys), step.shown)) << "after " << step.what;
    }
    ExpectEscEndsQuietly();
}

// Openbox keeps full screen itself and gives the window back as it was before Up: Down must
// bring it back 700 x 500 where it opened all the same, once the user has moved and resized it,
// which only the program's own move and resize do.
TEST_F(GenericProgram, UpCoversTheScreenAndDownBringsTheWindowBackUnderOpenbox) {
    ASSERT_NO_FATAL_FAILURE(Start(kOpenbox));
    const Geometry screen = ScreenGeometry(display_);
    EXPECT_EQ(opened_.width, 700);
    EXPECT_EQ(opened_.height, 500);
    EXPECT_TRUE(Shows(After({XK_d, XK_1}), Shown::kDiffuseWhite));

    PressKeys(display_, {XK_Up});
    EXPECT_TRUE(Settles(screen)) << "after Up: " << ToString(Now());
    EXPECT_TRUE(HasState(display_, window_, "_NET_WM_STATE_FULLSCREEN"));
    const Look look = After({});
    EXPECT_EQ(look.width, screen.width);
    EXPECT_EQ(look.height, screen.height);
    EXPECT_TRUE(FillsTheWindow(look));
    EXPECT_TRUE(Shows(look, Shown::kDiffuseWhite));

    // Out of full screen, 700 x 500 where it opened, the mode as it was.
    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after Down: " << ToString(Now()) << ", not "
                                  << ToString(opened_);
    EXPECT_FALSE(HasState(display_, window_, "_NET_WM_STATE_FULLSCREEN"));
    EXPECT_TRUE(Shows(After({}), Shown::kDiffuseWhite)) << "after Down";

    // Moved and resized from outside, as a user does through the window manager, then Up and
    // Down.
    const Geometry elsewhere = {200, 150, 400, 300};
    XMoveResizeWindow(display_, window_, elsewhere.x, elsewhere.y,
                      static_cast<unsigned int>(elsewhere.width),
                      static_cast<unsigned int>(elsewhere.height));
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return Now().width == elsewhere.width; }))
        << "the window was not changed from outside: " << ToString(Now());
    ASSERT_TRUE(Focus(display_, window_));
    PressKeys(display_, {XK_Up});
    EXPECT_TRUE(Settles(screen)) << "after a move, a resize and Up: " << ToString(Now());
    PressKeys(display_, {XK_Down});
    EXPECT_TRUE(Settles(opened_)) << "after a move, a resize, Up and Down: " << ToString(Now())
                                  << ", not " << ToString(opened_);
    ExpectEscEndsQuietly();
}

}  // namespace
