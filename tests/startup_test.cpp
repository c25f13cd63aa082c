// The program as a user starts it: one window, where and how big it should be, with its
// title, and not a word on the terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "support/image.h"
#include "support/program.h"
#include "support/x_server_test.h"

namespace {

// "Computação Gráfica - Exemplo de Iluminação", byte for byte in Latin-1.
const std::string kTitleLatin1 =
    "Computa\xE7\xE3o Gr\xE1"
    "fica - Exemplo de Ilumina\xE7\xE3o";

class StartedProgram : public XServerTest {};

TEST_F(StartedProgram, OpensOneWindowAtTheCornerWithItsLatin1Title) {
    Program program;
    const Window window = program.WaitForWindow(display_);
    ASSERT_NE(window, 0u) << "no window appeared; stderr: " << program.Stderr();

    EXPECT_EQ(TopLevelWindows(display_, 0).size(), 1u) << "one window, and only one";
    const Geometry g = WindowGeometry(display_, window);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 700);
    EXPECT_EQ(g.height, 500);

    std::string type;
    EXPECT_EQ(TitleBytes(display_, window, &type), kTitleLatin1);
    EXPECT_EQ(type, "STRING") << "X reads a STRING title as Latin-1";
    EXPECT_EQ(kTitleLatin1.size(), 42u);

    // Let it draw for a while, then look at what it shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(program.Running()) << "stderr: " << program.Stderr();
    const Image frame = CaptureWindow(display_, window);
    long coloured = 0;
    for (const Rgb &c : frame.pixels) coloured += c != Rgb{0, 0, 0};
    EXPECT_GT(coloured, 5000) << "the cubes are drawn";

    program.Kill(SIGTERM);
    program.WaitForExit();
    EXPECT_EQ(program.Stdout(), "");
    EXPECT_EQ(program.Stderr(), "");
}

}  // namespace
