// Any other GLUT (macOS's, say): the toolkit's own calls are all there is. It shows the title's
// bytes as given, places the window where it was asked to, and leaves full screen when the
// window is moved or resized.
#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

void PreparaAntesDaJanela() {}

void PreparaNoSistema(const char *) {}

bool CumprePedido(Pedido pedido, bool) {
    if (pedido == Pedido::TelaCheia) {
        glutFullScreen();
    } else {
        glutPositionWindow(janelaPedida.x, janelaPedida.y);
        glutReshapeWindow(janelaPedida.largura, janelaPedida.altura);
    }
    return true;
}
