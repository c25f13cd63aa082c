// A fixture for tests of the real program on the private X server: the program, the window
// manager it runs under if any, its window, and how it must end.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/geometry.h"
#include "support/keys.h"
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
