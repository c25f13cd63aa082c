// The lesson's numbers, as src/scene/numbers.h holds them. Every other test reads the program's
// numbers there and checks the scene that they make, whatever they are; this one alone holds
// the values that the lesson teaches with, and that README.md and docs/modes.md speak of, so
// that a number changed by accident still shows. Changed on purpose: write the new value here
// too, and see that the pages and their pictures still say what the program shows.

#include <gtest/gtest.h>

#include <vector>

#include "scene/numbers.h"

namespace {

struct LessonsNumber {
    const char *name;        // its name in src/scene/numbers.h
    const GLfloat *program;  // its value there
    std::vector<GLfloat> lesson;
};

// clang-format off
const LessonsNumber kLessonsNumbers[] = {
    {"CorDeFundo",          CorDeFundo,          {0.0f, 0.0f, 0.0f, 1.0f}},
    {"CorDosCubos",         CorDosCubos,         {0.5f, 0.3f, 0.0f}},
    {"PosicaoPrimeiroCubo", PosicaoPrimeiroCubo, {1.0f, 0.0f, -5.0f}},
    {"PosicaoSegundoCubo",  PosicaoSegundoCubo,  {-1.0f, 2.0f, -8.0f}},
    {"AmbienteFraco",       AmbienteFraco,       {0.24725f, 0.1995f, 0.07f, 1.0f}},
    {"AmbienteMaximo",      AmbienteMaximo,      {1.0f, 1.0f, 1.0f, 1.0f}},
    {"LuzDifusa",           LuzDifusa,           {0.75164f, 0.60648f, 0.22648f, 1.0f}},
    {"LuzEspecular",        LuzEspecular,        {0.626281f, 0.555802f, 0.366065f, 1.0f}},
    {"SemEspecular",        SemEspecular,        {0.0f, 0.0f, 0.0f, 1.0f}},
    {"PosicaoLuz0",         PosicaoLuz0,         {3.0f, 3.0f, 0.0f, 1.0f}},
    {"CorDifusaLuz0",       CorDifusaLuz0,       {0.75164f, 0.60648f, 0.22648f, 1.0f}},
    {"CorEspecularLuz0",    CorEspecularLuz0,    {0.626281f, 0.555802f, 0.366065f, 1.0f}},
    {"PosicaoLuz1",         PosicaoLuz1,         {-3.0f, -3.0f, 0.0f, 1.0f}},
    {"CorDifusaLuz1",       CorDifusaLuz1,       {0.75164f, 0.60648f, 0.22648f, 1.0f}},
    {"CorEspecularLuz1",    CorEspecularLuz1,    {0.626281f, 0.555802f, 0.366065f, 1.0f}},
    {"BrilhoDoMaterial",    BrilhoDoMaterial,    {1.0f, 1.0f, 1.0f, 1.0f}},
    // Front, back, top, bottom, right, left.
    {"NormalDaFace",        &NormalDaFace[0][0], {
        0, 0, 1,   0, 0, -1,   0, 1, 0,   0, -1, 0,   1, 0, 0,   -1, 0, 0}},
    {"CantoDaFace",         &CantoDaFace[0][0][0], {
        -1, -1, 1,    1, -1, 1,    1, 1, 1,    -1, 1, 1,
        -1, -1, -1,   -1, 1, -1,   1, 1, -1,   1, -1, -1,
        -1, 1, -1,    -1, 1, 1,    1, 1, 1,    1, 1, -1,
        -1, -1, -1,   1, -1, -1,   1, -1, 1,   -1, -1, 1,
        1, -1, -1,    1, 1, -1,    1, 1, 1,    1, -1, 1,
        -1, -1, -1,   -1, -1, 1,   -1, 1, 1,   -1, 1, -1}},
};

// The camera's, in double precision as GLU takes them.
struct LessonsCameraNumber {
    const char *name;
    const GLdouble *program;
    std::vector<GLdouble> lesson;
};
const LessonsCameraNumber kLessonsCameraNumbers[] = {
    {"CampoDeVisao",  &CampoDeVisao,  {90.0}},
    {"PlanoProximo",  &PlanoProximo,  {0.01}},
    {"PlanoDistante", &PlanoDistante, {200.0}},
    {"Olho",          Olho,           {0.0, 0.0, 0.0}},
    {"Alvo",          Alvo,           {0.0, 0.0, -8.0}},
    {"Cima",          Cima,           {0.0, 1.0, 0.0}},
};
// clang-format on

struct LessonsExponent {
    const char *name;
    const GLint *program;
    GLint lesson;
};
const LessonsExponent kLessonsExponents[] = {
    {"ExpoenteDifuso", &ExpoenteDifuso, 51},
    {"ExpoenteEspecular", &ExpoenteEspecular, 11},
};

const char kIfMeant[] =
    " in src/scene/numbers.h is not the lesson's. If you meant it, write the new value in "
    "tests/lessons_numbers_test.cpp too.";

TEST(TheLessonsNumbers, IfYouChangedOneOnPurposeChangeItHereToo) {
    for (const LessonsNumber &number : kLessonsNumbers) {
        const std::vector<GLfloat> program(number.program, number.program + number.lesson.size());
        EXPECT_EQ(program, number.lesson) << number.name << kIfMeant;
    }
    for (const LessonsCameraNumber &number : kLessonsCameraNumbers) {
        const std::vector<GLdouble> program(number.program, number.program + number.lesson.size());
        EXPECT_EQ(program, number.lesson) << number.name << kIfMeant;
    }
    for (const LessonsExponent &exponent : kLessonsExponents) {
        EXPECT_EQ(*exponent.program, exponent.lesson) << exponent.name << kIfMeant;
    }
}

}  // namespace
