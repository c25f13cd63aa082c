#include "app/frame.h"

#include <cmath>

#include "app/app_state.h"
#include "app/camera.h"
#include "platform/glut.h"
#include "scene/cube.h"
#include "scene/lighting.h"
#include "scene/numbers.h"  // the background, the cubes' colour and centres

namespace {

const GLfloat EixoDeRotacao[] = {0.0f, 1.0f, 0.0f};
const double GrausPorQuadro = 1.0;
const double GrausPorVolta = 360.0;

void AplicaModoDeIluminacao() {
    switch (ModoDeIluminacao) {
        case ModoAmbiente:
            DefineLuzAMBIENTE();
            break;
        case ModoDifuso:
            DefineLuzDIFUSA();
            break;
        case ModoEspecular:
            DefineLuzESPECULAR();
            break;
        default:
            break;  // an unknown mode keeps the previous frame's lighting
    }
}

// Translating before rotating makes the cube spin in place, about its own vertical axis.
void DesenhaCuboEm(const GLfloat *posicao, double angY) {
    glPushMatrix();
    glTranslatef(posicao[0], posicao[1], posicao[2]);
    glRotatef(AnguloDaRotacao(angY), EixoDeRotacao[0], EixoDeRotacao[1], EixoDeRotacao[2]);
    glColor3fv(CorDosCubos);
    DesenhaCubo();
    glPopMatrix();
}

}  // namespace

float AnguloDaRotacao(double angY) {
    return static_cast<float>(std::fmod(angY, GrausPorVolta));  // fmod is exact
}

void init() {
    glClearColor(CorDeFundo[0], CorDeFundo[1], CorDeFundo[2], CorDeFundo[3]);
    glShadeModel(GL_SMOOTH);
    // Configured here, enabled by the lit modes: the material's ambient and diffuse colours
    // follow the colour given to each cube.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void visibility(int estado) {
    // The idle callback comes back when the window shows again, and the spin goes on from where
    // it stopped: angY only grows with the frames drawn.
    glutIdleFunc(estado == GLUT_VISIBLE ? display : nullptr);
}

void display() {
    static double angY = 0.0;  // never wrapped: double counts every degree exactly

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Before the camera, so the lights are placed under the identity view that the last
    // PosicUser left, that is, in eye coordinates.
    AplicaModoDeIluminacao();
    PosicUser();
    glMatrixMode(GL_MODELVIEW);
    DesenhaCuboEm(PosicaoPrimeiroCubo, angY);
    DesenhaCuboEm(PosicaoSegundoCubo, angY);
    angY += GrausPorQuadro;
    glutSwapBuffers();
}
