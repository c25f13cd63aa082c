// Any other GLUT (macOS's, say): the toolkit's own calls are all there is. It shows the title's
// bytes as given, places the window where it was asked to, and leaves full screen when the
// window is moved or resized.
#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {

int xPedido = 0, yPedido = 0, larguraPedida = 0, alturaPedida = 0;

}  // namespace

void PreparaAJanela(const char *, int x, int y, int largura, int altura) {
    xPedido = x;
    yPedido = y;
    larguraPedida = largura;
    alturaPedida = altura;
}

bool CumprePedido(Pedido pedido, bool) {
    if (pedido == Pedido::TelaCheia) {
        glutFullScreen();
    } else {
        glutPositionWindow(xPedido, yPedido);
        glutReshapeWindow(larguraPedida, alturaPedida);
    }
    return true;
}
