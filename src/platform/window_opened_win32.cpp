// Windows: where the window opened, as Windows has it once the window is on the screen. Under
// Wine on an X desktop the window manager may place the window elsewhere than it was created
// (clear of a panel, say) before it shows it, and Windows learns of that as of any move, a
// moment after the window was created: the toolkit's window procedure is watched until the
// window shows. A position the toolkit is asked for is the window's frame's corner, as
// GetWindowRect gives it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/window_state.h"

namespace {

int xAbertura = 0, yAbertura = 0;
int larguraAbertura = 0, alturaAbertura = 0;  // the frame's, to tell a resize from a move

HWND janela = nullptr;
WNDPROC procedimentoDoToolkit = nullptr;  // the toolkit's own, while the window is watched
// Showing the window asked for a paint that is not yet handled: the window is not yet on an X
// server's screen when it comes. The paint after it comes from the screen (under Wine, the X
// server's exposure of the window, which the window manager maps once it has placed it).
bool pinturaDoShowPendente = false;

void GuardaOndeEsta() {
    RECT janelaNaTela;
    if (!GetWindowRect(janela, &janelaNaTela)) return;
    xAbertura = janelaNaTela.left;
    yAbertura = janelaNaTela.top;
}

void DeixaDeObservar() {
    SetWindowLongPtrA(janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedimentoDoToolkit));
    procedimentoDoToolkit = nullptr;
}

// Until the window shows, a move that the window system makes is where it opens. A resize ends
// the watch without it: that is the program's own full screen, or the user's, no placement.
LRESULT CALLBACK ObservaAteAparecer(HWND h, UINT mensagem, WPARAM w, LPARAM l) {
    const WNDPROC toolkit = procedimentoDoToolkit;
    if (mensagem == WM_WINDOWPOSCHANGED) {
        const auto *posicao = reinterpret_cast<const WINDOWPOS *>(l);
        if (!(posicao->flags & SWP_NOSIZE) &&
            (posicao->cx != larguraAbertura || posicao->cy != alturaAbertura)) {
            DeixaDeObservar();
        } else if (!(posicao->flags & SWP_NOMOVE)) {
            GuardaOndeEsta();
        }
    } else if (mensagem == WM_PAINT) {
        if (pinturaDoShowPendente) {
            pinturaDoShowPendente = false;
        } else {
            GuardaOndeEsta();
            DeixaDeObservar();
        }
    }
    return CallWindowProcA(toolkit, h, mensagem, w, l);
}

}  // namespace

void GuardaOndeAJanelaAbriu(int xPedido, int yPedido) {
    xAbertura = xPedido;
    yAbertura = yPedido;
    const HDC contexto = wglGetCurrentDC();
    janela = contexto != nullptr ? WindowFromDC(contexto) : nullptr;
    RECT moldura;
    if (janela == nullptr || !GetWindowRect(janela, &moldura)) return;
    xAbertura = moldura.left;
    yAbertura = moldura.top;
    larguraAbertura = moldura.right - moldura.left;
    alturaAbertura = moldura.bottom - moldura.top;
    pinturaDoShowPendente = GetUpdateRect(janela, nullptr, FALSE) != 0;
    // The toolkit's procedure is an ANSI one: watched through the ANSI calls, its messages
    // reach it as they are.
    procedimentoDoToolkit = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ObservaAteAparecer)));
}

void OndeAJanelaAbriu(int *x, int *y) {
    *x = xAbertura;
    *y = yAbertura;
}
