// The cube seen from each side and from two opposite corners, drawn with the rendering state
// that init() sets and lit by a white light along the view axis: each face towards the camera is
// drawn and lit as its outward normal says, and no face turned away is drawn. The program's
// camera never shows the top faces; this does.

#include "scene/cube.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/frame.h"
#include "platform/glut.h"
#include "support/lighting_model.h"
#include "support/scene_model.h"
#include "support/test_window.h"

namespace {

const int kSize = 300;
const double kFovy = 40.0, kNear = 0.1, kFar = 100.0;
const double kDistance = 5.0;  // from the eye to the cube's centre
const Colour kColour = {0.8, 0.6, 0.4};
// Not black, so that a face drawn black shows against it.
const GLfloat kClear[] = {0.0f, 0.0f, 1.0f, 1.0f};
const Rgb kBackground = {0, 0, 255};
const double kEdgeReach = 1.0;  // pixels this near a face's edge are not judged
const long kFewestPixels = 2000;

struct View {
    std::string name;
    Vec3 towards_eye;  // from the cube's centre
    Vec3 up;
};
void PrintTo(const View &v, std::ostream *os) { *os << v.name; }

double Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Scaled(const Vec3 &a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// A light at infinity towards the eye, white diffuse only, and no ambient anywhere: a face's
// colour is the current colour times N.L, and black if it faces away from the light.
void LightAlongTheViewAxis() {
    const GLfloat towards_eye[] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat none[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();  // so the position is in eye coordinates
    glLightfv(GL_LIGHT0, GL_POSITION, towards_eye);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
}

// A projected face: its corners in window coordinates, y up.
struct Outline {
    std::array<std::array<double, 2>, 4> corners;
    // How far inside the outline a point is: negative outside, at least as far as that.
    double Inside(double x, double y) const {
        double area = 0;
        for (int k = 0; k < 4; ++k) {
            const auto &a = corners[k], &b = corners[(k + 1) % 4];
            area += a[0] * b[1] - b[0] * a[1];
        }
        double least = 1e300;
        for (int k = 0; k < 4; ++k) {
            const auto &a = corners[k], &b = corners[(k + 1) % 4];
            const double ex = b[0] - a[0], ey = b[1] - a[1];
            const double side = (ex * (y - a[1]) - ey * (x - a[0])) / std::hypot(ex, ey);
            least = std::min(least, area > 0 ? side : -side);
        }
        return least;
    }
};

Outline Project(const Face &face) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Outline outline{};
    for (int k = 0; k < 4; ++k) {
        const Vec3 &c = face.corners[k];
        GLdouble z = 0;
        gluProject(c.x, c.y, c.z, model, projection, viewport, &outline.corners[k][0],
                   &outline.corners[k][1], &z);
    }
    return outline;
}

class CubeSeen : public ::testing::TestWithParam<View> {};

TEST_P(CubeSeen, ShowsTheFacesTowardsTheCameraLitByTheirNormals) {
    const View &view = GetParam();
    OpenTestWindow(kSize, kSize);
    init();
    glViewport(0, 0, kSize, kSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFovy, 1.0, kNear, kFar);
    LightAlongTheViewAxis();
    const Vec3 axis =
        Scaled(view.towards_eye, 1.0 / std::sqrt(Dot(view.towards_eye, view.towards_eye)));
    const Vec3 eye = Scaled(axis, kDistance);
    gluLookAt(eye.x, eye.y, eye.z, 0, 0, 0, view.up.x, view.up.y, view.up.z);

    // The depth test keeps the farthest face drawn, so a face turned away that is drawn all the
    // same shows over the face in front of it.
    glClearColor(kClear[0], kClear[1], kClear[2], kClear[3]);
    glClearDepth(0.0);
    glDepthFunc(GL_GREATER);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3d(kColour.r, kColour.g, kColour.b);
    DesenhaCubo();

    // The faces whose outside the eye sees, and the colour N.L gives each.
    struct Part {
        std::string name;
        Outline outline;
        Rgb expected;
        long compared = 0, off = 0;
        int worst = -1, worst_x = 0, worst_y = 0;
        Rgb worst_colour = {};
    };
    std::vector<Part> parts;
    for (int f = 0; f < kFaceCount; ++f) {
        const Face &face = scene::kCubeFaces[f];
        if (Dot(eye, face.normal) <= 1.0) continue;  // the eye is not beyond the face's plane
        const double n_dot_l = Dot(face.normal, axis);
        parts.push_back({FaceName(f) + " face", Project(face),
                         To8Bits({kColour.r * n_dot_l, kColour.g * n_dot_l, kColour.b * n_dot_l})});
    }
    Part background{"background", {}, kBackground};

    glutSwapBuffers();
    const Image frame = CaptureTestWindow();
    ASSERT_EQ(frame.width, kSize);
    ASSERT_EQ(frame.height, kSize);
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            const double wx = x + 0.5, wy = kSize - row - 0.5;
            Part *part = &background;
            for (Part &p : parts) {
                const double inside = p.outline.Inside(wx, wy);
                if (inside <= -kEdgeReach) continue;         // well away from this face
                part = inside >= kEdgeReach ? &p : nullptr;  // on it, or too near an edge
                break;
            }
            if (part == nullptr) continue;
            const Rgb &c = frame.at(x, row);
            const int d = Largest(Difference(c, part->expected));
            ++part->compared;
            part->off += d > kTolerance;
            if (d > part->worst) {
                part->worst = d;
                part->worst_x = x;
                part->worst_y = row;
                part->worst_colour = c;
            }
        }
    }
    parts.push_back(background);
    for (const Part &p : parts) {
        EXPECT_GE(p.compared, kFewestPixels) << view.name << ", " << p.name;
        EXPECT_EQ(p.off, 0) << view.name << ", " << p.name << ": " << p.off << " of " << p.compared
                            << " pixels differ by more than " << kTolerance << "/255; worst at ("
                            << p.worst_x << ", " << p.worst_y << "): frame "
                            << ToString(p.worst_colour) << ", expected " << ToString(p.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , CubeSeen,
    ::testing::Values(
        View{"FromTheFront", {0, 0, 1}, {0, 1, 0}}, View{"FromBehind", {0, 0, -1}, {0, 1, 0}},
        View{"FromAbove", {0, 1, 0}, {0, 0, -1}}, View{"FromBelow", {0, -1, 0}, {0, 0, 1}},
        View{"FromTheRight", {1, 0, 0}, {0, 1, 0}}, View{"FromTheLeft", {-1, 0, 0}, {0, 1, 0}},
        // Three faces at once, each at N.L = 1 / sqrt(3), and the other three.
        View{"FromTheTopFrontRightCorner", {1, 1, 1}, {0, 1, 0}},
        View{"FromTheBottomBackLeftCorner", {-1, -1, -1}, {0, 1, 0}}),
    [](const ::testing::TestParamInfo<View> &info) { return info.param.name; });

}  // namespace
