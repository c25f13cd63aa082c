// Fixtures for tests of the real program on the private X server: the program, the window
// manager it runs under if any, its window, and how it must end; and the program started on a
// desktop of the tests' table (support/desktops.h), as a user starts it there.
#pragma once

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/desktops.h"
#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/look.h"
#include "support/process.h"
#include "support/program.h"
#include "support/window_manager.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

// Long enough for the program to have taken where its window opened, however the window
// manager went: the look at it ends at its bound, 2 s after it started (or started again, out
// of full screen), at the latest. A user's move of the window comes later than that.
const auto kLookOver = std::chrono::milliseconds(2500);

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

class DrivenProgram : public ProgramTest {
  protected:
    void TearDown() override {
        program_.reset();
        panel_.reset();
        ProgramTest::TearDown();
    }

    // Starts the desktop's window manager and panel, then the program, with the NAME=value
    // entries given in its environment: the build under test, or the one at `build` (another
    // platform's, say); and gives its window the keyboard.
    void Start(const Desktop &desktop, const std::vector<std::string> &environment = {},
               const char *build = nullptr) {
        ASSERT_FALSE(WindowManagerRuns(display_)) << "these tests need a screen of their own";
        if (desktop.window_manager) {
            WindowManagerKind kind = *desktop.window_manager;
            // Under stock twm the Windows build's window would wait for the user to place it
            // with the pointer, while twm holds the X server (support/windows_build.h).
            if (kind == WindowManagerKind::kTwm && TestingTheWindowsBuild() && !build) {
                kind = WindowManagerKind::kTwmAtTheProgramsPosition;
            }
            window_manager_ = std::make_unique<WindowManager>(display_, kind);
        }
        if (desktop.top_panel) panel_ = std::make_unique<TopPanel>(display_);
        program_ = build ? std::make_unique<Program>(Command{{build}, environment})
                         : std::make_unique<Program>(std::vector<std::string>{}, environment);
        window_ = ShownWindow(*program_);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(Focus(display_, window_));
        // Drawing, so past its start-up, as a user sees it before doing anything.
        CaptureLaterFrame(display_, window_, 1);
        opened_ = WindowGeometry(display_, window_);
    }

    std::unique_ptr<TopPanel> panel_;
    Geometry opened_{};
};
