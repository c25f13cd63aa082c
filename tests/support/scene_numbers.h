// The program's scene in the lighting model's types, for all of the tests' code: the desktop
// tests, the lighting model's scene and the web tests' reference frames. Every number is read
// from the program's own: the scene's (the colours, the lights, the material, the cubes' places,
// the camera and the cube's faces) from src/scene/numbers.h, the window's size from
// src/app/window.h, so that a scene changed there is checked as it now is; the lesson's own
// values are held by one test alone (tests/lessons_numbers_test.cpp).
#pragma once

#include <array>

#include "app/window.h"
#include "scene/numbers.h"
#include "support/lighting_model.h"

namespace scene {

inline Colour ColourOf(const GLfloat *c) { return {c[0], c[1], c[2]}; }
inline Vec3 PointOf(const GLfloat *p) { return {p[0], p[1], p[2]}; }

// The window as it opens, and the camera that reshape sets for it: gluPerspective's vertical
// field of view and planes. The model sees from the origin down -z, as the program's eye does,
// so that the view is the identity and the lights' positions are in eye coordinates.
inline const int kWidth = JanelaLargura, kHeight = JanelaAltura;
inline const double kFieldOfViewDegrees = CampoDeVisao, kNear = PlanoProximo, kFar = PlanoDistante;
inline const Camera kCamera = {kFieldOfViewDegrees, static_cast<double>(kWidth) / kHeight, kWidth,
                               kHeight};

// Two cubes of edge 2, both turned about their own vertical axes by the same angle, a degree more
// each frame.
inline const Vec3 kNearCubeCentre = PointOf(PosicaoPrimeiroCubo);
inline const Vec3 kFarCubeCentre = PointOf(PosicaoSegundoCubo);
inline const Colour kCubeColour = ColourOf(CorDosCubos);
inline const Colour kBackground = ColourOf(CorDeFundo);

// The cube's faces in the order the program draws them (+z, -z, +y, -y, +x, -x): each face's
// outward normal and its corners, wound counter-clockwise seen from outside.
static_assert(NumeroDeFaces == kFaceCount && CantosPorFace == 4,
              "the model's cube is the program's");
inline std::array<Face, kFaceCount> CubeFacesOf(
    const GLfloat (&normals)[NumeroDeFaces][3],
    const GLfloat (&corners)[NumeroDeFaces][CantosPorFace][3]) {
    std::array<Face, kFaceCount> faces;
    for (int f = 0; f < kFaceCount; ++f) {
        faces[f].normal = PointOf(normals[f]);
        for (int k = 0; k < CantosPorFace; ++k) faces[f].corners[k] = PointOf(corners[f][k]);
    }
    return faces;
}
inline const std::array<Face, kFaceCount> kCubeFaces = CubeFacesOf(NormalDaFace, CantoDaFace);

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
