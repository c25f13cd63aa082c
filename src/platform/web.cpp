// The browser: the page's canvas is the window, and its title is the page's (index.html). The
// browser knows whether it is full screen; the toolkit leaves full screen when the window is
// moved or resized.
#include <emscripten/html5.h>

#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {

bool EstaEmTelaCheia() {
    EmscriptenFullscreenChangeEvent estado{};
    return emscripten_get_fullscreen_status(&estado) == EMSCRIPTEN_RESULT_SUCCESS &&
           estado.isFullscreen;
}

}  // namespace

void PreparaAntesDaJanela() {}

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
