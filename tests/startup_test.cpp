// The program as a user starts it: one window, where and how big it should be, in the format it
// draws with, with its title in every encoding that window managers read, whatever the user's
// locale, drawing from its first frame on, and not a word on the terminal.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/geometry.h"
#include "support/gl_format.h"
#include "support/image.h"
#include "support/locales.h"
#include "support/look.h"
#include "support/process.h"
#include "support/program.h"
#include "support/properties.h"
#include "support/title.h"
#include "support/top_level_windows.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

struct TitleProperty {
    std::string name;
    std::string text;  // in UTF-8, as decoded for its type; empty: the window has none
    std::string type;
};

struct LocaleCase {
    std::string name;
    std::string locale;  // LC_ALL and LANG for the program
    // The Windows build under Wine: Wine writes WM_NAME and WM_ICON_NAME itself, from the
    // Windows title, in the locale's character set, which Xlib then stores as a STRING where
    // Latin-1 holds the text and as a COMPOUND_TEXT where it does not.
    std::string windows_name;
    std::string windows_type;
};

void PrintTo(const LocaleCase &c, std::ostream *os) { *os << c.name; }

// The title as the test expects to find it on the window.
std::vector<TitleProperty> ExpectedTitle(const LocaleCase &c) {
    if (!TestingTheWindowsBuild()) {
        // The toolkit stores the title's Latin-1 bytes as a STRING, whatever the locale; the
        // program adds the UTF-8 ones that many window managers read instead.
        return {{"WM_NAME", kTitleUtf8, "STRING"},
                {"WM_ICON_NAME", kTitleUtf8, "STRING"},
                {"_NET_WM_NAME", kTitleUtf8, "UTF8_STRING"},
                {"_NET_WM_ICON_NAME", kTitleUtf8, "UTF8_STRING"}};
    }
    // Wine gives _NET_WM_NAME in UTF-8 from the Windows title, right in every locale once the
    // program has given that title in UTF-16, and sets no _NET_WM_ICON_NAME.
    return {{"WM_NAME", c.windows_name, c.windows_type},
            {"WM_ICON_NAME", c.windows_name, c.windows_type},
            {"_NET_WM_NAME", kTitleUtf8, "UTF8_STRING"},
            {"_NET_WM_ICON_NAME", "", ""}};
}

class StartedInLocale : public XServerTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(StartedInLocale, OpensOneWindowAtTheCornerWithItsTitle) {
    Program program({}, LocaleEnvironment(GetParam().locale));
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);

    EXPECT_EQ(TopLevelWindows(display_).size(), 1u) << "one window, and only one";
    EXPECT_EQ(WindowGeometry(display_, window), OpenedWithoutWindowManager())
        << ToString(WindowGeometry(display_, window));

    // The program gives the title again right after the toolkit has shown the window.
    const std::vector<TitleProperty> titles = ExpectedTitle(GetParam());
    auto title_is = [&](const TitleProperty &title) {
        std::string type;
        return TextPropertyAsUtf8(display_, window, title.name.c_str(), &type) == title.text &&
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
        EXPECT_EQ(TextPropertyAsUtf8(display_, window, title.name.c_str(), &type), title.text)
            << title.name;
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

const std::string kAccentsDropped = "Computacao Grafica - Exemplo de Iluminacao";
// ISO 8859-2 has the c with cedilla and the a with acute, but no a with tilde.
const std::string kWithoutTildes =
    "Computa\xC3\xA7"
    "ao Gr\xC3\xA1"
    "fica - Exemplo de Ilumina\xC3\xA7"
    "ao";
INSTANTIATE_TEST_SUITE_P(
    , StartedInLocale,
    ::testing::Values(
        // Wine writes the title in ASCII here, dropping the accents.
        LocaleCase{"C", "C", kAccentsDropped, "STRING"},
        // Windows' code page 1252 in both, whose ANSI title the toolkit reads right.
        LocaleCase{"UsEnglishUtf8", "en_US.UTF-8", kTitleUtf8, "STRING"},
        LocaleCase{"BrazilianLatin1", "pt_BR.ISO-8859-1", kTitleUtf8, "STRING"},
        // Code pages 1250 and 932, in which the toolkit's ANSI title reads wrong until the
        // program gives it in UTF-16.
        LocaleCase{"PolishUtf8", "pl_PL.UTF-8", kTitleUtf8, "STRING"},
        LocaleCase{"JapaneseUtf8", "ja_JP.UTF-8", kTitleUtf8, "STRING"},
        LocaleCase{"PolishLatin2", "pl_PL.ISO-8859-2", kWithoutTildes, "COMPOUND_TEXT"}),
    [](const ::testing::TestParamInfo<LocaleCase> &info) { return info.param.name; });

class StartedProgram : public XServerTest {};

// From the moment it is shown, the window holds the black background and the flat cubes of
// the ambient mode, nothing else: no picture of the toolkit's or the system's before the first
// frame, and no lighting until a key asks for it.
TEST_F(StartedProgram, ShowsOnlyBlackAndTheBaseColourFromItsFirstFrames) {
    const int kFramesJudged = 5;
    Program program;
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);
    std::vector<Image> frames = {CaptureWindow(display_, window)};
    for (int i = 0; i < kFramesJudged; ++i)
        frames.push_back(CaptureLaterFrame(display_, window, 1));
    for (size_t i = 0; i < frames.size(); ++i) {
        long others = 0;
        Rgb other;
        for (const Rgb &c : frames[i].pixels) {
            if (c == Rgb{0, 0, 0} || IsBase(c)) continue;
            other = c;
            ++others;
        }
        EXPECT_EQ(others, 0) << "picture " << i << " since the window was shown has " << others
                             << " pixels neither black nor the base colour, such as "
                             << ToString(other);
    }
    ASSERT_TRUE(program.Running()) << "stderr: " << program.Stderr();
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
