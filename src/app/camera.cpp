#include "app/camera.h"

#include "platform/gl.h"
#include "scene/numbers.h"  // the camera's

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
