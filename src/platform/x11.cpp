// X11: the title in the encodings window managers read, full screen as the window manager's
// _NET_WM_STATE_FULLSCREEN where it offers one and otherwise a window that covers the screen,
// and where the window opened. A window manager frames the window, and a request for a position
// is for the frame's top-left corner (the window's gravity is the default, north-west): where
// the window opened is kept as that corner, once the window manager has finished placing the
// new window. The toolkit's own full screen is never used here: it toggles, by what the toolkit
// believes rather than by what the window is.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <initializer_list>

#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {

const long RemoveEstado = 0;  // _NET_WM_STATE's actions
const long AdicionaEstado = 1;
const long PedidoDeAplicacao = 1;               // the request's source: an application, not a pager
const long TamanhoMaximoDaLista = 1 << 16;      // in 32-bit items, far over any window manager's
const std::size_t TamanhoMaximoDoTitulo = 255;  // bytes of Latin-1; the program's has 42
// Each Latin-1 byte is the code point of the same number, which UTF-8 writes in one byte below
// 0x80 and in two from there on. Returns the length; a longer title is cut at the maximum.
std::size_t ParaUtf8(const char *latin1, unsigned char (&utf8)[2 * TamanhoMaximoDoTitulo]) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < TamanhoMaximoDoTitulo && latin1[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(latin1[i]);
        if (c < 0x80) {
            utf8[n++] = c;
        } else {
            utf8[n++] = static_cast<unsigned char>(0xC0 | c >> 6);
            utf8[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    return n;
}

// The corner that a position request names, where the window opened, and the drawable area's
// size asked for at start-up.
int xAbertura = 0, yAbertura = 0;
int larguraPedida = 0, alturaPedida = 0;

// Where the window opened is taken once the window manager has finished with the new window:
// shown, managed (WM_STATE), its frame's extents given where the window manager gives them, and
// all of that unchanged for a while. A window manager may frame, border and move the window
// after the toolkit has seen it mapped (fluxbox's border, awesome's move clear of its bar, some
// 15 ms later). It is looked at every few milliseconds until then, for no longer than the
// maximum, and Down waits for it. With no window manager the window is where it was asked to
// be, at once. The window manager's full screen before then stops the look until the window is
// out of it again, where the window manager puts it back: the steps it takes on its way into
// full screen are not where the window opened (icewm takes the frame away first). A window
// that the program itself makes cover the screen, where the window manager has no full screen
// of its own, does so once the look is over.
using Relogio = std::chrono::steady_clock;
const unsigned int IntervaloDeObservacao = 5;  // ms
const auto Calmaria = std::chrono::milliseconds(100);
const auto EsperaMaxima = std::chrono::seconds(2);
bool aberturaTomada = false;
bool observando = false;   // a look is set on a timer
bool emTelaCheia = false;  // the look is stopped there
Relogio::time_point inicioDaObservacao, ultimaMudanca;

// What the window manager has done with the window so far, as last seen.
struct Acolhida {
    bool pronta;  // shown and, under a window manager, managed with its frame's extents known
    int x, y;     // the corner that a request names
    bool operator!=(const Acolhida &o) const { return pronta != o.pronta || x != o.x || y != o.y; }
};
Acolhida vista{false, 0, 0};

// Down waits for the window manager to leave full screen, in steps of a millisecond or so, for
// at most this many steps.
const int MaximoDeTentativas = 250;
int tentativasDeSair = 0;

struct Janela {
    Display *display;
    Window janela, raiz;
};

Janela JanelaAtual() {
    Display *display = glXGetCurrentDisplay();
    const Window janela = glXGetCurrentDrawable();
    return {display, janela, display ? DefaultRootWindow(display) : None};
}

// Whether an ATOM[] property holds that atom. Read whole: a window manager's list of what it
// supports runs to hundreds.
bool Contem(const Janela &j, Window dono, const char *propriedade, const char *atomo) {
    Atom tipo = None;
    int formato = 0;
    unsigned long quantos = 0, resto = 0;
    unsigned char *dados = nullptr;
    if (XGetWindowProperty(j.display, dono, XInternAtom(j.display, propriedade, False), 0,
                           TamanhoMaximoDaLista, False, XA_ATOM, &tipo, &formato, &quantos, &resto,
                           &dados) != Success) {
        return false;
    }
    bool contem = false;
    if (tipo == XA_ATOM && formato == 32) {
        const auto *atomos = reinterpret_cast<const Atom *>(dados);
        const Atom procurado = XInternAtom(j.display, atomo, False);
        for (unsigned long i = 0; i < quantos && !contem; ++i) contem = atomos[i] == procurado;
    }
    if (dados) XFree(dados);
    return contem;
}

// A window manager runs: it takes the root's map and configure requests.
bool GerenteRoda(const Janela &j) {
    XWindowAttributes atributos;
    return XGetWindowAttributes(j.display, j.raiz, &atributos) &&
           (atributos.all_event_masks & SubstructureRedirectMask) != 0;
}

// A window manager runs and it offers full screen through _NET_WM_STATE. The properties alone
// could be left by one that has ended.
bool GerenteFazTelaCheia(const Janela &j) {
    return GerenteRoda(j) && Contem(j, j.raiz, "_NET_SUPPORTED", "_NET_WM_STATE_FULLSCREEN");
}

bool TemPropriedade(const Janela &j, const char *nome) {
    Atom tipo = None;
    int formato = 0;
    unsigned long quantos = 0, resto = 0;
    unsigned char *dados = nullptr;
    const bool lida =
        XGetWindowProperty(j.display, j.janela, XInternAtom(j.display, nome, False), 0, 0, False,
                           AnyPropertyType, &tipo, &formato, &quantos, &resto, &dados) == Success;
    if (dados) XFree(dados);
    return lida && tipo != None;
}

// The window's drawable area on the screen.
void AreaNaTela(const Janela &j, int *x, int *y, int *largura, int *altura) {
    Window filho;
    XTranslateCoordinates(j.display, j.janela, j.raiz, 0, 0, x, y, &filho);
    XWindowAttributes atributos;
    XGetWindowAttributes(j.display, j.janela, &atributos);
    *largura = atributos.width;
    *altura = atributos.height;
}

bool erroDeX = false;
int AnotaErro(Display *, XErrorEvent *) {
    erroDeX = true;
    return 0;
}

// How far the window's top-left corner lies inside its frame's, the corner that a request
// names. A running window manager says how wide its frame is in _NET_FRAME_EXTENTS (one that
// has ended leaves it behind); where it does not, the frame is the window's ancestor that is a
// child of the root (the window itself with no window manager), counted inside its own border,
// as twm counts. Each is read in one request, so that a frame moving meanwhile cannot tear the
// two corners apart. The ancestor is the window manager's and could go at any moment: an error
// about it must not end the program.
void DesvioNaMoldura(const Janela &j, int *dx, int *dy) {
    *dx = 0;
    *dy = 0;
    Atom tipo = None;
    int formato = 0;
    unsigned long quantos = 0, resto = 0;
    unsigned char *dados = nullptr;
    if (GerenteRoda(j) &&
        XGetWindowProperty(j.display, j.janela, XInternAtom(j.display, "_NET_FRAME_EXTENTS", False),
                           0, 4, False, XA_CARDINAL, &tipo, &formato, &quantos, &resto,
                           &dados) == Success &&
        tipo == XA_CARDINAL && formato == 32 && quantos == 4) {
        const auto *bordas = reinterpret_cast<const long *>(dados);  // left, right, top, bottom
        *dx = static_cast<int>(bordas[0]);
        *dy = static_cast<int>(bordas[2]);
        XFree(dados);
        return;
    }
    if (dados) XFree(dados);

    XSync(j.display, False);
    erroDeX = false;
    int (*anterior)(Display *, XErrorEvent *) = XSetErrorHandler(AnotaErro);
    Window moldura = j.janela;
    for (;;) {
        Window raiz = None, pai = None, *filhos = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(j.display, moldura, &raiz, &pai, &filhos, &n)) break;
        if (filhos) XFree(filhos);
        if (pai == raiz || pai == None) break;
        moldura = pai;
    }
    int x = 0, y = 0;
    Window filho = None;
    const bool lido =
        XTranslateCoordinates(j.display, j.janela, moldura, 0, 0, &x, &y, &filho) != 0;
    XSync(j.display, False);
    XSetErrorHandler(anterior);
    if (lido && !erroDeX) {
        *dx = x;
        *dy = y;
    }
}

void EnviaEstado(const Janela &j, long acao) {
    XEvent evento{};
    evento.xclient.type = ClientMessage;
    evento.xclient.window = j.janela;
    evento.xclient.message_type = XInternAtom(j.display, "_NET_WM_STATE", False);
    evento.xclient.format = 32;
    evento.xclient.data.l[0] = acao;
    evento.xclient.data.l[1] =
        static_cast<long>(XInternAtom(j.display, "_NET_WM_STATE_FULLSCREEN", False));
    evento.xclient.data.l[2] = 0;  // no second state
    evento.xclient.data.l[3] = PedidoDeAplicacao;
    XSendEvent(j.display, j.raiz, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &evento);
}

void EscreveNomesEmUtf8(const Janela &j, const unsigned char *utf8, int tamanho) {
    const Atom tipoUtf8 = XInternAtom(j.display, "UTF8_STRING", False);
    for (const char *nome : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
        XChangeProperty(j.display, j.janela, XInternAtom(j.display, nome, False), tipoUtf8, 8,
                        PropModeReplace, utf8, tamanho);
    }
}

// The title: the toolkit has put the Latin-1 bytes in WM_NAME and WM_ICON_NAME as STRING, right
// for window managers that read only those; many prefer _NET_WM_NAME and _NET_WM_ICON_NAME, in
// UTF-8, which get the same title too. The window is already shown, and window managers read
// the names again as they change: some look at _NET_WM_NAME only when WM_NAME changes
// (blackbox), so WM_NAME is written again after the UTF-8 names; Window Maker draws whichever
// name changed last and reads WM_NAME as UTF-8, so the UTF-8 names are written last once more.
void DefineTitulo(const Janela &j, const char *tituloLatin1) {
    unsigned char utf8[2 * TamanhoMaximoDoTitulo];
    const int tamanho = static_cast<int>(ParaUtf8(tituloLatin1, utf8));
    EscreveNomesEmUtf8(j, utf8, tamanho);
    XStoreName(j.display, j.janela, tituloLatin1);
    EscreveNomesEmUtf8(j, utf8, tamanho);
}

// Whether the window's drawable area covers the whole screen.
bool CobreATela(const Janela &j) {
    int x = 0, y = 0, largura = 0, altura = 0;
    AreaNaTela(j, &x, &y, &largura, &altura);
    const int tela = DefaultScreen(j.display);
    return x <= 0 && y <= 0 && x + largura >= DisplayWidth(j.display, tela) &&
           y + altura >= DisplayHeight(j.display, tela);
}

// Whether the window is full screen now, as the window system shows it.
bool EstaEmTelaCheia(const Janela &j) {
    if (GerenteFazTelaCheia(j))
        return Contem(j, j.janela, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN");
    return CobreATela(j);
}

// The corner that a request for a position names, as the window is now.
void CantoDaMoldura(const Janela &j, int *x, int *y) {
    int xArea = 0, yArea = 0, largura = 0, altura = 0, dx = 0, dy = 0;
    AreaNaTela(j, &xArea, &yArea, &largura, &altura);
    DesvioNaMoldura(j, &dx, &dy);
    *x = xArea - dx;
    *y = yArea - dy;
}

Acolhida OQueOGerenteFez(const Janela &j) {
    XWindowAttributes atributos;
    Acolhida a{XGetWindowAttributes(j.display, j.janela, &atributos) &&
                   atributos.map_state == IsViewable && TemPropriedade(j, "WM_STATE") &&
                   (TemPropriedade(j, "_NET_FRAME_EXTENTS") ||
                    !Contem(j, j.raiz, "_NET_SUPPORTED", "_NET_FRAME_EXTENTS")),
               0, 0};
    CantoDaMoldura(j, &a.x, &a.y);
    return a;
}

// One look at the new window: true once where it opened is taken.
bool ObservaAbertura(const Janela &j) {
    if (aberturaTomada) return true;
    if (!GerenteRoda(j)) {  // where it was asked to be
        aberturaTomada = true;
        return true;
    }
    const Relogio::time_point agora = Relogio::now();
    if (GerenteFazTelaCheia(j) && EstaEmTelaCheia(j)) {
        emTelaCheia = true;
        return false;
    }
    if (emTelaCheia) {  // out of it again: the look starts over
        emTelaCheia = false;
        inicioDaObservacao = agora;
        ultimaMudanca = agora;
    }
    const Acolhida a = OQueOGerenteFez(j);
    if (a != vista) {
        vista = a;
        ultimaMudanca = agora;
    }
    // Past the maximum, the place seen last is the best there is. A window that covers the
    // screen (a rule of the window manager's) opened at the corner asked for.
    if ((a.pronta && agora - ultimaMudanca >= Calmaria) ||
        agora - inicioDaObservacao >= EsperaMaxima) {
        aberturaTomada = true;
        if (!CobreATela(j)) {
            xAbertura = a.x;
            yAbertura = a.y;
        }
    }
    return aberturaTomada;
}

void AgendaObservacao();

// The look on its timer, until where the window opened is taken or the window is full screen.
void Observa(int) {
    observando = false;
    const Janela j = JanelaAtual();
    if (j.display == nullptr || j.janela == None) return;
    if (!ObservaAbertura(j) && !emTelaCheia) AgendaObservacao();
}

void AgendaObservacao() {
    if (observando) return;
    observando = true;
    glutTimerFunc(IntervaloDeObservacao, Observa, 0);
}

// Full screen: asked of the window manager with an explicit add, never a toggle; with none,
// the window made to cover the screen. The frame's corner as far off the screen as the window
// lies inside it puts the window at the screen's corner; with no window manager that is the
// corner itself.
void PoeEmTelaCheia(const Janela &j) {
    if (GerenteFazTelaCheia(j)) {
        EnviaEstado(j, AdicionaEstado);
        return;
    }
    int dx = 0, dy = 0;
    DesvioNaMoldura(j, &dx, &dy);
    const int tela = DefaultScreen(j.display);
    XMoveResizeWindow(j.display, j.janela, -dx, -dy,
                      static_cast<unsigned int>(DisplayWidth(j.display, tela)),
                      static_cast<unsigned int>(DisplayHeight(j.display, tela)));
}

bool CumpreTelaCheia(const Janela &j) {
    if (EstaEmTelaCheia(j)) return true;
    if (!GerenteFazTelaCheia(j) && !ObservaAbertura(j)) return false;
    PoeEmTelaCheia(j);
    return true;
}

// Down in full screen under a window manager: the window manager is asked to leave, and the
// window is moved only once it has, its state and its geometry both: a move that it receives
// while it still restores the window may be lost or misread (fvwm, within a millisecond of
// leaving, puts the frame where the window should go and the title bar off the screen). A
// window manager that keeps the window full screen (a tiling one, say) gets the move after a
// while all the same.
bool CumpreJanelaInicial(const Janela &j) {
    if (GerenteFazTelaCheia(j) && tentativasDeSair < MaximoDeTentativas) {
        if (EstaEmTelaCheia(j)) {
            if (tentativasDeSair++ == 0) EnviaEstado(j, RemoveEstado);
            return false;
        }
        if (tentativasDeSair > 0 && CobreATela(j)) {
            ++tentativasDeSair;
            return false;
        }
    }
    // Where the window opened, if the look was not over when it went full screen: from where
    // the window manager has put it back.
    if (!ObservaAbertura(j) && tentativasDeSair < MaximoDeTentativas) {
        ++tentativasDeSair;
        return false;
    }
    XMoveResizeWindow(j.display, j.janela, xAbertura, yAbertura,
                      static_cast<unsigned int>(larguraPedida),
                      static_cast<unsigned int>(alturaPedida));
    return true;
}

}  // namespace

void PreparaAJanela(const char *tituloLatin1, int x, int y, int largura, int altura) {
    xAbertura = x;
    yAbertura = y;
    larguraPedida = largura;
    alturaPedida = altura;
    const Janela j = JanelaAtual();
    if (j.display == nullptr || j.janela == None) return;
    DefineTitulo(j, tituloLatin1);
    XFlush(j.display);
    inicioDaObservacao = Relogio::now();
    ultimaMudanca = inicioDaObservacao;
    if (!ObservaAbertura(j) && !emTelaCheia) AgendaObservacao();
}

bool CumprePedido(Pedido pedido, bool primeiroPasso) {
    const Janela j = JanelaAtual();
    if (j.display == nullptr || j.janela == None) return true;
    if (primeiroPasso) tentativasDeSair = 0;
    const bool feito = pedido == Pedido::TelaCheia ? CumpreTelaCheia(j) : CumpreJanelaInicial(j);
    XFlush(j.display);
    return feito;
}
