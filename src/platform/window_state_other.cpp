// Platforms where the toolkit's own calls are all there is: the window is what the toolkit
// believes it is. (Where it opened: window_opened_win32.cpp on Windows, window_opened_as_asked.cpp
// elsewhere.)
#include "platform/glut.h"
#include "platform/window_state.h"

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
