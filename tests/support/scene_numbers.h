// The program's scene as the tests expect it, written out once for all of the tests' code: the
// desktop tests, the lighting model's scene and the web tests' reference frames. Kept apart from
// the program's own tables on purpose: these numbers are what the program must draw, so a change
// to its tables that they do not follow fails the tests.
#pragma once

#include <array>

#include "support/lighting_model.h"

namespace scene {

// The window as it opens, and the camera that reshape sets for it: gluPerspective's vertical
// field of view and planes, the eye at the origin looking down -z, so that the view is the
// identity and the lights' positions are in eye coordinates.
inline const int kWidth = 700, kHeight = 500;
inline const double kFieldOfViewDegrees = 90, kNear = 0.01, kFar = 200;
inline const Camera kCamera = {kFieldOfViewDegrees, static_cast<double>(kWidth) / kHeight, kWidth,
                               kHeight};

// Two cubes of edge 2, the nearer one to the right, the farther one higher, both turned about
// their own vertical axes by the same angle, a degree more each frame, on black.
inline const Vec3 kNearCubeCentre = {1, 0, -5}, kFarCubeCentre = {-1, 2, -8};
inline const Colour kCubeColour = {0.5, 0.3, 0.0};
inline const Colour kBackground = {0, 0, 0};

// The cube's faces in the order the program draws them (+z, -z, +y, -y, +x, -x): each face's
// outward normal and its corners, wound counter-clockwise seen from outside.
inline const std::array<Face, kFaceCount> kCubeFaces = {{
    {{0, 0, 1}, {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}}},
    {{0, 0, -1}, {{{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}}},
    {{0, 1, 0}, {{{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}}},
    {{0, -1, 0}, {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}},
    {{1, 0, 0}, {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}}},
    {{-1, 0, 0}, {{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}}},
}};

// Two positional gold lights, above right and below left of the eye, in eye coordinates.
inline const Vec3 kLight0Position = {3, 3, 0}, kLight1Position = {-3, -3, 0};
inline const Colour kLightDiffuse = {0.75164, 0.60648, 0.22648};
inline const Colour kLightSpecular = {0.626281, 0.555802, 0.366065};  // the specular mode's
// The lights' ambient colour: dim gold, or white with "1". The specular mode also makes the
// dim gold the global ambient, in place of OpenGL's default.
inline const Colour kDimAmbient = {0.24725, 0.1995, 0.07};
inline const Colour kWhite = {1, 1, 1};
inline const Colour kDefaultGlobalAmbient = {0.2, 0.2, 0.2};
inline const Colour kNone = {0, 0, 0};  // no specular colour, of the lights or the material
// The material: ambient and diffuse follow the cubes' colour; the specular mode gives it a white
// highlight and the lower shininess.
inline const Colour kMaterialSpecular = kWhite;
inline const double kDiffuseShininess = 51, kSpecularShininess = 11;

}  // namespace scene
