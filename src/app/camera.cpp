#include "app/camera.h"

#include "platform/gl.h"

namespace {

const GLdouble CampoDeVisao = 90.0;  // vertical, in degrees
const GLdouble PlanoProximo = 0.01;
const GLdouble PlanoDistante = 200.0;

// The eye at the origin looking down -z with +y up: the viewing transform is the identity,
// so anything placed before the cubes, like the lights, is in eye coordinates.
const GLdouble Olho[] = {0.0, 0.0, 0.0};
const GLdouble Alvo[] = {0.0, 0.0, -8.0};
const GLdouble Cima[] = {0.0, 1.0, 0.0};

}  // namespace

float ratio = 0.0f;

void reshape(int largura, int altura) {
    if (altura == 0) {
        altura = 1;  // a window shrunk to no height still gets a finite ratio
    }
    ratio = static_cast<float>(static_cast<double>(largura) / altura);
    glMatrixMode(GL_PROJECTION);
    glViewport(0, 0, largura, altura);
    PosicUser();
}

void PosicUser() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(CampoDeVisao, ratio, PlanoProximo, PlanoDistante);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(Olho[0], Olho[1], Olho[2], Alvo[0], Alvo[1], Alvo[2], Cima[0], Cima[1], Cima[2]);
}
