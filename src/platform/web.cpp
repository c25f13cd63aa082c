// The browser: the page's canvas is the window, and its title is the page's (index.html). The
// browser knows whether it is full screen; the toolkit leaves full screen when the window is
// moved or resized. The page can also pause the spin (its Pausa control), which a desktop does
// not: WCAG asks that anything moving for more than five seconds can be stopped.
#include <emscripten/html5.h>

#include "platform/glut.h"
#include "platform/window_system.h"

extern "C" {

// web/glut_fixes.js: GLUT's loop runs the idle callback no more while `parado` is not 0, and
// again from the next frame once it is 0.
void ParaOLacoDoGlut(int parado);

// Not 0 while the page's pause holds the spin, with no frame drawn; the page reads it (its
// address exported) to show its Pausa control pressed.
int Parado = 0;

// The Pausa control: stops the spin, or lets it go on from where it stopped (the angle grows
// only with the frames drawn). Called by the page, whose control presses no key.
void AlternaAPausa() {
    Parado = Parado == 0 ? 1 : 0;
    ParaOLacoDoGlut(Parado);
}
}

namespace {

bool EstaEmTelaCheia() {
    EmscriptenFullscreenChangeEvent estado{};
    return emscripten_get_fullscreen_status(&estado) == EMSCRIPTEN_RESULT_SUCCESS &&
           estado.isFullscreen;
}

}  // namespace

void PreparaNoSistema(const char *) {}

// The browser grants full screen only to a request made soon after a key press, as this one
// is; a second request while the first is pending would take the keys from the canvas.
bool CumprePedido(Pedido pedido, bool) {
    if (pedido == Pedido::TelaCheia) {
        if (!EstaEmTelaCheia()) glutFullScreen();
    } else {
        glutPositionWindow(janelaPedida.x, janelaPedida.y);
        glutReshapeWindow(janelaPedida.largura, janelaPedida.altura);
    }
    return true;
}
