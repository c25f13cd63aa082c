// The angle that the cubes' rotation is given: one degree more each frame however long the
// program has run, also where a float no longer holds every whole number (past 2^24).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "app/frame.h"
#include "platform/gl.h"
#include "support/test_window.h"

namespace {

using Matrix = std::array<float, 16>;

// The model-view matrix of a rotation by that many degrees about the cubes' vertical axis.
Matrix RotationMatrix(float degrees) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(degrees, 0.0f, 1.0f, 0.0f);
    Matrix m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// angY after that many whole turns and some degrees more, as a frame counts it.
struct AngleCase {
    std::string name;
    double turns;
    double degrees;  // in [0, 360): the same rotation, as a float holds it exactly
};

void PrintTo(const AngleCase &c, std::ostream *os) { *os << c.name; }

// The cases below name angles by their whole turns.
static_assert(360.0 * 46603 + 136 == 16777216.0, "2^24 degrees");
static_assert(360.0 * 93206 + 272 == 33554432.0, "2^25 degrees");

class Rotation : public ::testing::TestWithParam<AngleCase> {
  protected:
    void SetUp() override { OpenTestWindow(); }
};

TEST_P(Rotation, IsTheRotationByTheAngleLessWholeTurns) {
    const AngleCase &c = GetParam();
    const double angY = 360.0 * c.turns + c.degrees;
    const Matrix expected = RotationMatrix(static_cast<float>(c.degrees));
    const Matrix actual = RotationMatrix(AnguloDaRotacao(angY));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i << " at " << angY;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    , Rotation,
    ::testing::Values(AngleCase{"AtStart", 0, 0}, AngleCase{"FirstFrames", 0, 1},
                      AngleCase{"LastDegreeOfTheFirstTurn", 0, 359}, AngleCase{"OneTurn", 1, 0},
                      // About 80 minutes of frames on a software renderer: a float of the
                      // angle still holds it, but not its sine, whose argument in radians
                      // is then a float that large.
                      AngleCase{"FourMillion", 11112, 1}, AngleCase{"FourMillionAndTwo", 11112, 2},
                      AngleCase{"FourMillionHalfTurn", 11112, 180},
                      // Below, at and past 2^24 = 360 × 46603 + 136, where a float of the angle
                      // steps by 2 degrees, and past 2^25 by 4.
                      AngleCase{"JustBelowTwoTo24", 46603, 135}, AngleCase{"TwoTo24", 46603, 136},
                      AngleCase{"JustPastTwoTo24", 46603, 137},
                      AngleCase{"TwoPastTwoTo24", 46603, 138},
                      AngleCase{"JustPastTwoTo25", 93206, 273},
                      // A thousand years at a thousand frames a second.
                      AngleCase{"ThirtyTrillion", 87600000000.0, 359}),
    [](const ::testing::TestParamInfo<AngleCase> &info) { return info.param.name; });

}  // namespace
