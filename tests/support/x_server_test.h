// A fixture for tests that watch or drive the program from outside: a connection of the
// test's own to the X server the program runs on.
#pragma once

#include <gtest/gtest.h>

#include "support/program.h"

class XServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_ = OpenDisplay();
        ASSERT_NE(display_, nullptr) << "no X server on $DISPLAY";
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }
    Display *display_ = nullptr;
};
