// keyboard and arrow_keys called as the toolkit calls them: the mode and flag each key leaves,
// and Esc's exit.

#include "app/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "platform/glut.h"
#include "support/test_window.h"

namespace {

struct Key {
    bool special;  // through arrow_keys, else keyboard
    int code;
};
Key Char(unsigned char c) { return {false, c}; }
Key Special(int code) { return {true, code}; }

void Press(const std::vector<Key> &keys) {
    for (const Key &k : keys) {
        if (k.special) {
            arrow_keys(k.code, 0, 0);
        } else {
            keyboard(static_cast<unsigned char>(k.code), 0, 0);
        }
    }
}

struct KeysCase {
    std::string name;
    int flag_before;
    std::vector<Key> keys;
    int mode, flag;
};

void PrintTo(const KeysCase &c, std::ostream *os) { *os << c.name; }

class Keys : public ::testing::TestWithParam<KeysCase> {
  protected:
    // Up and Down call the toolkit, which needs a window.
    void SetUp() override { OpenTestWindow(); }
};

TEST_P(Keys, LeaveModeAndFlag) {
    const KeysCase &c = GetParam();
    LuzAmbEhMax = c.flag_before;
    Press(c.keys);
    EXPECT_EQ(ModoDeIluminacao, c.mode);
    EXPECT_EQ(LuzAmbEhMax, c.flag);
}

// Every key that must do nothing is pressed in the diffuse mode with the white ambient on, where
// any mode key would clear the flag and "a" or "e" would change the mode too.
const std::vector<Key> kDiffuseWhite = {Char('d'), Char('1')};
std::vector<Key> After(std::vector<Key> first, const std::vector<Key> &then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    , Keys,
    ::testing::Values(
        KeysCase{"D", 0, {Char('d')}, ModoDifuso, 0},
        KeysCase{"E", 0, {Char('e')}, ModoEspecular, 0},
        KeysCase{"EThenA", 0, {Char('e'), Char('a')}, ModoAmbiente, 0},
        KeysCase{"OneInAmbient", 0, {Char('1')}, ModoAmbiente, 1},
        KeysCase{"OneTwice", 0, {Char('1'), Char('1')}, ModoAmbiente, 0},
        KeysCase{"OneOnAnyOtherFlagValue", 7, {Char('1')}, ModoAmbiente, 0},
        KeysCase{"OneInDiffuse", 0, kDiffuseWhite, ModoDifuso, 1},
        KeysCase{"OneInSpecularTwice", 0, {Char('e'), Char('1'), Char('1')}, ModoEspecular, 0},
        KeysCase{"SameModeClearsTheFlag", 0, After(kDiffuseWhite, {Char('d')}), ModoDifuso, 0},
        KeysCase{"OtherModeClearsTheFlag", 0, After(kDiffuseWhite, {Char('e')}), ModoEspecular, 0},
        KeysCase{"AmbientClearsTheFlag", 0, After(kDiffuseWhite, {Char('a')}), ModoAmbiente, 0},
        KeysCase{"UpperCaseAndOtherCharacters", 0,
                 After(kDiffuseWhite,
                       {Char('A'), Char('D'), Char('E'), Char('0'), Char('2'), Char('9'), Char('b'),
                        Char('f'), Char('q'), Char(' '), Char('\r'), Char('\t'), Char(0), Char(26),
                        Char(28), Char(127), Char(0xE1), Char(0xFF)}),
                 ModoDifuso, 1},
        // Special codes equal character codes: Left is that of "d", Right of "f", F1 of 1.
        KeysCase{"SpecialKeys", 0,
                 After(kDiffuseWhite,
                       {Special(GLUT_KEY_LEFT), Special(GLUT_KEY_RIGHT), Special(GLUT_KEY_F1),
                        Special(GLUT_KEY_F12), Special(GLUT_KEY_PAGE_UP), Special(GLUT_KEY_HOME),
                        Special(GLUT_KEY_INSERT)}),
                 ModoDifuso, 1},
        KeysCase{"UpIsNotE", 0, After(kDiffuseWhite, {Special(GLUT_KEY_UP)}), ModoDifuso, 1},
        KeysCase{"DownIsNotG", 0, After(kDiffuseWhite, {Special(GLUT_KEY_DOWN)}), ModoDifuso, 1}),
    [](const ::testing::TestParamInfo<KeysCase> &info) { return info.param.name; });

TEST(KeysDeathTest, EscExitsAtOnceWithStatusZeroAndNoMessage) {
    EXPECT_EXIT(keyboard(27, 0, 0), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
