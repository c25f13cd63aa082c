// Windows: the title given again in UTF-16; where the window opened, as Windows has it once the
// window is on the screen; and freeglut's own full screen, which on Windows is what the window
// is.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>

#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {

const std::size_t TamanhoMaximoDoTitulo = 255;  // characters; the program's has 42

// Where the window opened. Under Wine on an X desktop the window manager may place the window
// elsewhere than it was created (clear of a panel, say) before it shows it, and Windows learns
// of that as of any move, a moment after the window was created: the toolkit's window
// procedure is watched until the window shows. A position the toolkit is asked for is the
// window's frame's corner, as GetWindowRect gives it.
//
// All that this file keeps from one of the toolkit's callbacks to the next, in one place, which
// each function reaches by this one name. What each part holds, and who changes it:
// - janela: the toolkit's window, found once by PreparaNoSistema;
// - xAbertura, yAbertura: where the window opened, set by PreparaNoSistema and, while the window
//   is watched, by GuardaOndeEsta;
// - larguraAbertura, alturaAbertura: the frame's size when the watch began, to tell a resize
//   from a move; set by PreparaNoSistema;
// - procedimentoOriginal: the toolkit's own window procedure while the window is watched, null
//   after; set by PreparaNoSistema, cleared by DeixaDeObservar;
// - pinturaDaExibicaoPendente: showing the window asked for a paint that is not yet handled,
//   which comes while the window is not yet on an X server's screen; the paint after it comes
//   from the screen (under Wine, the X server's exposure of the window, which the window manager
//   maps once it has placed it). Set by PreparaNoSistema, cleared by ObservaAteAparecer.
struct Plataforma {
    HWND janela;
    int xAbertura, yAbertura;
    int larguraAbertura, alturaAbertura;
    WNDPROC procedimentoOriginal;
    bool pinturaDaExibicaoPendente;
};
Plataforma plataforma = {nullptr, 0, 0, 0, 0, nullptr, false};

// The toolkit creates the window with the ANSI calls, which read the title's bytes in the
// system's code page: right where that is Latin-1's superset 1252, wrong in Polish, Greek or
// Japanese locales. Given again in UTF-16, the title is right in every locale.
void DefineTituloEmUtf16(const char *tituloLatin1) {
    // Each Latin-1 byte is the code point of the same number, one UTF-16 unit each.
    wchar_t utf16[TamanhoMaximoDoTitulo + 1];
    std::size_t n = 0;
    for (; tituloLatin1[n] != '\0' && n < TamanhoMaximoDoTitulo; ++n) {
        utf16[n] = static_cast<wchar_t>(static_cast<unsigned char>(tituloLatin1[n]));
    }
    utf16[n] = L'\0';
    // Straight to the Unicode default handling: SetWindowTextW would pass through the toolkit's
    // ANSI window procedure, which converts the text back to the code page on its way.
    DefWindowProcW(plataforma.janela, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf16));
}

void GuardaOndeEsta() {
    RECT janelaNaTela;
    if (!GetWindowRect(plataforma.janela, &janelaNaTela)) return;
    plataforma.xAbertura = janelaNaTela.left;
    plataforma.yAbertura = janelaNaTela.top;
}

void DeixaDeObservar() {
    SetWindowLongPtrA(plataforma.janela, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(plataforma.procedimentoOriginal));
    plataforma.procedimentoOriginal = nullptr;
}

// Until the window shows, a move that the window system makes is where it opens. A resize ends
// the watch without it: that is the program's own full screen, or the user's, no placement.
LRESULT CALLBACK ObservaAteAparecer(HWND h, UINT mensagem, WPARAM w, LPARAM l) {
    const WNDPROC original = plataforma.procedimentoOriginal;
    if (mensagem == WM_WINDOWPOSCHANGED) {
        const auto *posicao = reinterpret_cast<const WINDOWPOS *>(l);
        if (!(posicao->flags & SWP_NOSIZE) && (posicao->cx != plataforma.larguraAbertura ||
                                               posicao->cy != plataforma.alturaAbertura)) {
            DeixaDeObservar();
        } else if (!(posicao->flags & SWP_NOMOVE)) {
            GuardaOndeEsta();
        }
    } else if (mensagem == WM_PAINT) {
        if (plataforma.pinturaDaExibicaoPendente) {
            plataforma.pinturaDaExibicaoPendente = false;
        } else {
            GuardaOndeEsta();
            DeixaDeObservar();
        }
    }
    return CallWindowProcA(original, h, mensagem, w, l);
}

}  // namespace

void PreparaAntesDaJanela() {}

void PreparaNoSistema(const char *tituloLatin1) {
    plataforma.xAbertura = janelaPedida.x;
    plataforma.yAbertura = janelaPedida.y;
    const HDC contexto = wglGetCurrentDC();
    plataforma.janela = contexto != nullptr ? WindowFromDC(contexto) : nullptr;
    if (plataforma.janela == nullptr) return;
    DefineTituloEmUtf16(tituloLatin1);
    RECT moldura;
    if (!GetWindowRect(plataforma.janela, &moldura)) return;
    plataforma.xAbertura = moldura.left;
    plataforma.yAbertura = moldura.top;
    plataforma.larguraAbertura = moldura.right - moldura.left;
    plataforma.alturaAbertura = moldura.bottom - moldura.top;
    plataforma.pinturaDaExibicaoPendente = GetUpdateRect(plataforma.janela, nullptr, FALSE) != 0;
    // The toolkit's procedure is an ANSI one: watched through the ANSI calls, its messages
    // reach it as they are.
    plataforma.procedimentoOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        plataforma.janela, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ObservaAteAparecer)));
}

// Down leaves full screen in the same step as its move and resize, which win over the place
// and size the window had before Up: leaving alone would first put the window back there,
// perhaps off the screen, where Wine unmaps it and, with no window manager, the window loses
// the keyboard for good. The toolkit's move leaves full screen first when it is in it.
bool CumprePedido(Pedido pedido, bool) {
    if (pedido == Pedido::TelaCheia) {
        if (glutGet(GLUT_FULL_SCREEN) == 0) glutFullScreen();
    } else {
        glutPositionWindow(plataforma.xAbertura, plataforma.yAbertura);
        glutReshapeWindow(janelaPedida.largura, janelaPedida.altura);
    }
    return true;
}
