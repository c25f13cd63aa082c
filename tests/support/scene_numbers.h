// The program's scene in the lighting model's types, for all of the tests' code: the desktop
// tests, the lighting model's scene and the web tests' reference frames. The scene's own numbers,
// the colours, the lights, the material and the cubes' places, are read from the program's
// src/scene/numbers.h, so that a scene changed there is checked as it now is; the lesson's own
// values are held by one test alone (tests/lessons_numbers_test.cpp). The window's size, the
// camera and the cube's faces the program keeps to itself: they are written here again, and a
// change to them must be made here too.
#pragma once

#include <array>

#include "scene/numbers.h"
#include "support/lighting_model.h"

namespace scene {

// The window as it opens, and the camera that reshape sets for it: gluPerspective's vertical
// field of view and planes, the eye at the origin looking down -z, so that the view is the
// identity and the lights' positions are in eye coordinates.
inline const int kWidth = 700, kHeight = 500;
inline const double kFieldOfViewDegrees = 90, kNear = 0.01, kFar = 200;
inline const Camera kCamera = {kFieldOfViewDegrees, static_cast<double>(kWidth) / kHeight, kWidth,
                               kHeight};

inline Colour ColourOf(const GLfloat *c) { return {c[0], c[1], c[2]}; }
inline Vec3 PointOf(const GLfloat *p) { return {p[0], p[1], p[2]}; }

// Two cubes of edge 2, both turned about their own vertical axes by the same angle, a degree more
// each frame.
inline const Vec3 kNearCubeCentre = PointOf(PosicaoPrimeiroCubo);
inline const Vec3 kFarCubeCentre = PointOf(PosicaoSegundoCubo);
inline const Colour kCubeColour = ColourOf(CorDosCubos);
inline const Colour kBackground = ColourOf(CorDeFundo);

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

// The two positional lights, each with its place in eye coordinates, its diffuse colour and its
// specular colour in the specular mode (in the diffuse mode none, kNoSpecular).
struct LightNumbers {
    Vec3 position;
    Colour diffuse, specular;
};
inline const std::array<LightNumbers, 2> kLights = {{
    {PointOf(PosicaoLuz0), ColourOf(CorDifusaLuz0), ColourOf(CorEspecularLuz0)},
    {PointOf(PosicaoLuz1), ColourOf(CorDifusaLuz1), ColourOf(CorEspecularLuz1)},
}};
inline const Colour kNoSpecular = ColourOf(SemEspecular);
// Both lights' ambient colour: dim, or full with "1". The specular mode also makes the dim one
// the global ambient.
inline const Colour kDimAmbient = ColourOf(AmbienteFraco);
inline const Colour kFullAmbient = ColourOf(AmbienteMaximo);
// The material: ambient and diffuse follow the cubes' colour; the specular mode gives it its
// highlight colour and the lower shininess.
inline const Colour kMaterialSpecular = ColourOf(BrilhoDoMaterial);
inline const double kDiffuseShininess = ExpoenteDifuso, kSpecularShininess = ExpoenteEspecular;

// OpenGL's own defaults, which hold until the specular mode has run once.
inline const Colour kDefaultGlobalAmbient = {0.2, 0.2, 0.2};
inline const Colour kDefaultMaterialSpecular = {0, 0, 0};

}  // namespace scene
