// reshape and PosicUser: the aspect ratio, the viewport and the two matrices they leave.

#include "app/camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "app/frame.h"
#include "platform/gl.h"
#include "support/scene_numbers.h"
#include "support/test_window.h"

namespace {

using Matrix = std::array<double, 16>;  // column-major, as OpenGL stores it

Matrix Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The perspective matrix for the scene's camera, from its textbook definition.
Matrix Perspective(double aspect) {
    // Cotangent of half the vertical field of view, with the degrees turned into radians for
    // std::tan.
    const double f = 1.0 / std::tan(scene::kFieldOfViewDegrees / 2 * M_PI / 180.0);
    const double n = scene::kNear, far = scene::kFar;
    Matrix m{};
    // An aspect of 0 would make this infinite, so callers must compare with the identity in that
    // case.
    m[0] = f / aspect;
    m[5] = f;
    // Together with m[11] and m[14] this maps eye depth to -1..1: at z = -n the clip z is -n and w
    // is n, giving -1, and at z = -far the quotient is 1.
    m[10] = (far + n) / (n - far);
    m[11] = -1.0;
    m[14] = 2.0 * far * n / (n - far);
    return m;
}

Matrix Get(GLenum which) {
    Matrix m{};
    glGetDoublev(which, m.data());
    return m;
}

// The tolerance is relative above magnitude 1 and absolute below it: an expected -20 may be off by
// 2e-4, an expected 0 by 1e-5.
void ExpectNear(const Matrix &actual, const Matrix &expected) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::max(1.0, std::abs(expected[i])))
            << "element " << i;
    }
}

struct SizeCase {
    std::string name;
    int width, height;
    float ratio;
    std::array<int, 4> viewport;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails.
void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

class Camera : public ::testing::Test {
  protected:
    // The window comes first because OpenGL calls need a current context.
    void SetUp() override {
        OpenTestWindow();
        init();
    }
};

class Reshape : public Camera, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(Reshape, SetsRatioViewportAndCamera) {
    const SizeCase &c = GetParam();
    // Leave the other stack selected and dirty, as a frame's drawing might.
    glMatrixMode(GL_PROJECTION);
    // If reshape multiplied onto the old matrices instead of replacing them, this translation and
    // the rotation below would show up in the results.
    glTranslatef(5, 5, 5);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(30, 1, 0, 0);

    reshape(c.width, c.height);

    // Integer division would fail here: 700 by 500 must give 1.4, not 1.
    EXPECT_FLOAT_EQ(ratio, c.ratio);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, c.viewport);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    ExpectNear(Get(GL_MODELVIEW_MATRIX), Identity());
    const Matrix projection = Get(GL_PROJECTION_MATRIX);
    if (c.ratio != 0.0f) {
        ExpectNear(projection, Perspective(c.ratio));
    } else {
        // GLU refuses an aspect ratio of 0 and leaves the loaded identity.
        ExpectNear(projection, Identity());
    }
    // OpenGL keeps an error until it is read, so this also catches one raised by the calls before
    // reshape.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    , Reshape,
    ::testing::Values(SizeCase{"StartUpSize", 700, 500, 1.4f, {0, 0, 700, 500}},
                      SizeCase{"Square", 300, 300, 1.0f, {0, 0, 300, 300}},
                      SizeCase{"Tall", 500, 1000, 0.5f, {0, 0, 500, 1000}},
                      SizeCase{"OnePixel", 1, 1, 1.0f, {0, 0, 1, 1}},
                      // Height 0 counts as 1.
                      SizeCase{"ZeroHeight", 640, 0, 640.0f, {0, 0, 640, 1}},
                      // Width 0 is kept, and so is the ratio of 0.
                      SizeCase{"ZeroWidth", 0, 480, 0.0f, {0, 0, 0, 480}},
                      SizeCase{"ZeroBoth", 0, 0, 0.0f, {0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<SizeCase> &info) { return info.param.name; });

// Sets the global ratio directly, without reshape, and selects the projection stack so that
// PosicUser has to switch to model-view itself.
TEST_F(Camera, PosicUserUsesTheCurrentRatioAndLeavesModelViewSelected) {
    ratio = 2.0f;
    glMatrixMode(GL_PROJECTION);
    PosicUser();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    ExpectNear(Get(GL_PROJECTION_MATRIX), Perspective(2.0));
    ExpectNear(Get(GL_MODELVIEW_MATRIX), Identity());
}

// The second frame would expose transforms that the first one left on the model-view matrix; 400
// by 100 gives the ratio of 4.
TEST_F(Camera, FramesKeepTheCameraOfTheLastReshape) {
    reshape(400, 100);
    display();
    display();
    ExpectNear(Get(GL_PROJECTION_MATRIX), Perspective(4.0));
    ExpectNear(Get(GL_MODELVIEW_MATRIX), Identity());
}

}  // namespace
