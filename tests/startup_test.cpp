// The program as a user starts it: one window, where and how big it should be, in the format it
// draws with, with its title in every encoding that window managers read, drawing, and not a
// word on the terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/image.h"
#include "support/program.h"
#include "support/x_server_test.h"

namespace {

// "Computação Gráfica - Exemplo de Iluminação", byte for byte in Latin-1 and in UTF-8.
const std::string kTitleLatin1 =
    "Computa\xE7\xE3o Gr\xE1"
    "fica - Exemplo de Ilumina\xE7\xE3o";
const std::string kTitleUtf8 =
    "Computa\xC3\xA7\xC3\xA3o Gr\xC3\xA1"
    "fica - Exemplo de Ilumina\xC3\xA7\xC3\xA3o";

class StartedProgram : public XServerTest {};

TEST_F(StartedProgram, OpensOneWindowAtTheCornerWithItsTitle) {
    Program program;
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);

    EXPECT_EQ(TopLevelWindows(display_).size(), 1u) << "one window, and only one";
    const Geometry g = WindowGeometry(display_, window);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 700);
    EXPECT_EQ(g.height, 500);

    // X reads a STRING as Latin-1; window managers that read UTF-8 find the UTF8_STRING ones,
    // which the program adds right after the toolkit has shown the window.
    struct TitleProperty {
        const char *name;
        const std::string &bytes;
        const char *type;
    };
    const TitleProperty titles[] = {
        {"WM_NAME", kTitleLatin1, "STRING"},
        {"WM_ICON_NAME", kTitleLatin1, "STRING"},
        {"_NET_WM_NAME", kTitleUtf8, "UTF8_STRING"},
        {"_NET_WM_ICON_NAME", kTitleUtf8, "UTF8_STRING"},
    };
    auto title_is = [&](const TitleProperty &title) {
        std::string type;
        return TextProperty(display_, window, title.name, &type) == title.bytes &&
               type == title.type;
    };
    WaitUntil([&] {
        for (const TitleProperty &title : titles) {
            if (!title_is(title)) return false;
        }
        return true;
    });
    for (const TitleProperty &title : titles) {
        std::string type;
        EXPECT_EQ(TextProperty(display_, window, title.name, &type), title.bytes) << title.name;
        EXPECT_EQ(type, title.type) << title.name;
    }

    // A frame drawn well after start-up shows the cubes.
    const Image frame = CaptureLaterFrame(display_, window, 10);
    ASSERT_TRUE(program.Running()) << "stderr: " << program.Stderr();
    long coloured = 0;
    for (const Rgb &c : frame.pixels) coloured += c != Rgb{0, 0, 0};
    EXPECT_GT(coloured, 5000) << "the cubes are drawn";

    program.Kill(SIGTERM);
    program.WaitForExit();
    EXPECT_EQ(program.Stdout(), "");
    EXPECT_EQ(program.Stderr(), "");
}

// RGB, double-buffered so that no frame is seen half drawn, with a depth buffer so that the
// nearer cube hides the farther one: read from outside, as any client finds the window.
TEST_F(StartedProgram, DrawsInAnRgbDoubleBufferedWindowWithDepth) {
    Program program;
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);
    const GlFormat format = WindowGlFormat(display_, window);
    EXPECT_TRUE(format.found && format.rgba && format.double_buffered && !format.stereo &&
                format.depth_bits > 0)
        << ToString(format);
    EXPECT_TRUE(program.Running()) << "stderr: " << program.Stderr();
}

}  // namespace
