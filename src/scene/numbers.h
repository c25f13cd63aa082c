// The scene's numbers: the background, the cubes' colour and places, the lights' colours and
// places, the material, the camera and the cube's faces. The program draws with them, and the tests
// work out from these same numbers what each frame must show: change one here and the tests check
// the scene you made. One test alone holds the lesson's own values, and says which number changed,
// to change there too if you meant it: TheLessonsNumbers.IfYouChangedOneOnPurposeChangeItHereToo,
// in tests/lessons_numbers_test.cpp.
#pragma once

#include "platform/gl.h"

// Red, green, blue and alpha, 0 to 1.
const GLfloat CorDeFundo[] = {0.0f, 0.0f, 0.0f, 1.0f};
// Red, green, blue: orange-brown. With lighting on, the material's ambient and diffuse colours
// follow it.
const GLfloat CorDosCubos[] = {0.5f, 0.3f, 0.0f};

// Cube centres: the first one nearer and to the right, the second farther and higher.
const GLfloat PosicaoPrimeiroCubo[] = {1.0f, 0.0f, -5.0f};
const GLfloat PosicaoSegundoCubo[] = {-1.0f, 2.0f, -8.0f};

// Gold tones: the lights' colours, red, green, blue, alpha.
// The dim one is also the specular mode's global ambient.
const GLfloat AmbienteFraco[] = {0.24725f, 0.1995f, 0.07f, 1.0f};
const GLfloat AmbienteMaximo[] = {1.0f, 1.0f, 1.0f, 1.0f};  // after "1"
const GLfloat LuzDifusa[] = {0.75164f, 0.60648f, 0.22648f, 1.0f};
const GLfloat LuzEspecular[] = {0.626281f, 0.555802f, 0.366065f, 1.0f};
const GLfloat SemEspecular[] = {0.0f, 0.0f, 0.0f, 1.0f};  // the lights' specular, diffuse mode

// Each light: where it is, its diffuse colour and its specular colour (the specular mode's);
// their ambient colour is AmbienteFraco or AmbienteMaximo for both. Positional (w = 1), in eye
// coordinates: the frame sets them while the model-view matrix holds the identity view. The
// two lights share the gold tones above; to give one a colour of its own, write the colour in
// place of the shared one's name, e.g. const GLfloat CorDifusaLuz1[] = {0.2f, 0.4f, 1.0f, 1.0f};
const GLfloat PosicaoLuz0[] = {3.0f, 3.0f, 0.0f, 1.0f};  // above right of the eye
const GLfloat *const CorDifusaLuz0 = LuzDifusa;
const GLfloat *const CorEspecularLuz0 = LuzEspecular;
const GLfloat PosicaoLuz1[] = {-3.0f, -3.0f, 0.0f, 1.0f};  // below left
const GLfloat *const CorDifusaLuz1 = LuzDifusa;
const GLfloat *const CorEspecularLuz1 = LuzEspecular;

// The material's own highlight colour, and how tight the highlight is in each lit mode.
const GLfloat BrilhoDoMaterial[] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLint ExpoenteDifuso = 51;     // no visible effect: the lights have no specular term
const GLint ExpoenteEspecular = 11;  // small, so the highlights are broad

// The camera, which PosicUser sets each frame: gluPerspective's vertical field of view, in
// degrees, and its near and far planes; then gluLookAt's eye at the origin looking down -z with
// +y up, so that the viewing transform is the identity and anything placed before the cubes, like
// the lights, is in eye coordinates (the tests' model sees the scene from there too).
const GLdouble CampoDeVisao = 90.0;
const GLdouble PlanoProximo = 0.01;
const GLdouble PlanoDistante = 200.0;
const GLdouble Olho[] = {0.0, 0.0, 0.0};
const GLdouble Alvo[] = {0.0, 0.0, -8.0};
const GLdouble Cima[] = {0.0, 1.0, 0.0};

// The cube, of edge 2 centred at the origin, face by face in drawing order (front, back, top,
// bottom, right, left): each face's outward normal, and its corners counter-clockwise seen from
// outside, so that back-face culling drops the hidden faces.
const int NumeroDeFaces = 6;
const int CantosPorFace = 4;
const GLfloat NormalDaFace[NumeroDeFaces][3] = {
    {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0},
};
const GLfloat CantoDaFace[NumeroDeFaces][CantosPorFace][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
};
