// A fixture for tests of the real program on the private X server: the program, the window
// manager it runs under if any, its window, and how it must end.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/look.h"
#include "support/process.h"
#include "support/program.h"
#include "support/window_manager.h"
#include "support/x_server_test.h"

class ProgramTest : public XServerTest {
  protected:
    void TearDown() override {
        program_.reset();
        window_manager_.reset();
        XServerTest::TearDown();
    }

    Geometry Now() { return WindowGeometry(display_, window_); }

    // Presses the keys and returns what the window shows once they have taken effect.
    Look After(const std::vector<KeySym> &keys) {
        PressKeys(display_, keys);
        return LookAt(CaptureLaterFrame(display_, window_));
    }

    // Whether the window comes to the geometry and stays there while frames go on. The first
    // frame waited for comes after the keys pressed before, so they have been read.
    bool Settles(const Geometry &expected) {
        CaptureLaterFrame(display_, window_);
        WaitUntil([&] { return Now() == expected; });
        CaptureLaterFrame(display_, window_);
        return Now() == expected;
    }

    // Up, then the window covers the screen.
    void ExpectUpCoversTheScreen() {
        PressKeys(display_, {XK_Up});
        EXPECT_TRUE(WaitUntil([&] { return Now() == ScreenGeometry(display_); }))
            << "after Up: " << ToString(Now());
    }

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
};
