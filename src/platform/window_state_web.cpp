// The browser: the page's canvas is the window. The browser knows whether it is full screen;
// the toolkit leaves full screen when the window is moved or resized.
#include <emscripten/html5.h>

#include "platform/glut.h"
#include "platform/window_state.h"

bool JanelaEstaEmTelaCheia() {
    EmscriptenFullscreenChangeEvent estado{};
    return emscripten_get_fullscreen_status(&estado) == EMSCRIPTEN_RESULT_SUCCESS &&
           estado.isFullscreen;
}

// The browser grants full screen only to a request made soon after a key press, and the
// toolkit's own request, made in the step after Up, is that one. Another request while it is
// still pending would take the keys from the canvas; leaving is the move and resize of Down.
void PedeTelaCheia(bool) {}

void MoveJanela(int x, int y, int largura, int altura) {
    glutPositionWindow(x, y);
    glutReshapeWindow(largura, altura);
}
