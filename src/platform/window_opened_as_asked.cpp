// Where the toolkit places the window where it was asked to, and no window manager moves it:
// the window opened at the position asked for, and that position brings it back.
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
