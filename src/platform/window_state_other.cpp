// Platforms where the toolkit's own calls are all there is: the window is what the toolkit
// believes it is, and it opens where it was asked to.
#include "platform/glut.h"
#include "platform/window_state.h"

namespace {

int xAbertura = 0, yAbertura = 0;

}  // namespace

void GuardaOndeAJanelaAbriu(int xPedido, int yPedido) {
    xAbertura = xPedido;
    yAbertura = yPedido;
}

void OndeAJanelaAbriu(int *x, int *y) {
    *x = xAbertura;
    *y = yAbertura;
}

bool JanelaEstaEmTelaCheia() {
#if defined(ILUMINACAO_TELA_CHEIA_DO_FREEGLUT)
    return glutGet(GLUT_FULL_SCREEN) != 0;
#else
    return false;  // other GLUTs keep no such state; their full screen can be asked for again
#endif
}

void PedeTelaCheia(bool cheia) {
    if (cheia) glutFullScreen();  // moving and resizing the window is what leaves it
}

void MoveJanela(int x, int y, int largura, int altura) {
    glutPositionWindow(x, y);
    glutReshapeWindow(largura, altura);
}
