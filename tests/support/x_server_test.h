// A fixture for tests that watch or drive the program from outside: a connection of the
// test's own to the private X server that the tests' main started for this process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/program.h"
#include "support/x_server.h"

class XServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keys pressed and windows moved here must never reach a screen that someone uses.
        const PrivateXServer *server = TestXServer();
        ASSERT_NE(server, nullptr) << "the tests run only on an X server of their own";
        const char *name = std::getenv("DISPLAY");
        ASSERT_EQ(std::string(name ? name : ""), server->Name())
            << "DISPLAY names a server that the tests did not start";
        display_ = OpenDisplay();
        ASSERT_NE(display_, nullptr) << "cannot connect to the private X server";
    }
    void TearDown() override {
        if (display_) XCloseDisplay(display_);
    }

    // The program's window once the server shows it; fails the test, saying why, if it does
    // not appear.
    Window ShownWindow(Program &program) {
        std::string why;
        const Window window = program.WaitForWindow(display_, kPatienceSeconds, &why);
        EXPECT_NE(window, 0u) << why << "; stderr: " << program.Stderr();
        return window;
    }

    Display *display_ = nullptr;
};
