// X11: the title in the encodings window managers read, full screen as the window manager's
// _NET_WM_STATE_FULLSCREEN where it offers one and otherwise a window that covers the screen,
// and where the window opened. A window manager frames the window, and a request for a position
// is for the frame's top-left corner (the window's gravity is the default, north-west): where
// the window opened is kept as that corner, once the window manager has finished placing the
// new window. The toolkit's own full screen is never used here: it toggles, by what the toolkit
// believes rather than by what the window is.
//
// What window managers do that this file handles, and the tests that show it (tests/):
// - None runs: the window stays where it was asked to be; Up moves and sizes it over the screen,
//   however large it is (UnderEachDesktop.*/NoWindowManager, Arrows.*_NoWindowManager,
//   UpOnASmallScreen.*/NoWindowManager).
// - One ran and has ended, leaving _NET_SUPPORTED on the root: it is not asked for anything
//   (AfterTheWindowManagerEnded.*).
// - It offers no full screen of its own (twm): the program covers the screen itself
//   (UnderEachDesktop.*/UnderTwm, UpOnASmallScreen.*/Twm).
// - It places the new window clear of a panel (jwm): that is where it opened
//   (UnderEachDesktop.*/UnderJwmWithATopPanel).
// - It frames, borders or moves the window after the toolkit saw it shown (fluxbox's border,
//   awesome's move clear of its bar): the place is taken once all has stayed the same a while
//   (FreshLaunch.*/Fluxbox_*, FreshLaunch.*/Awesome_*,
//   UnderAStandInWindowManager.*/ManagesLateThenMoves).
// - It shows the window before it manages it (WM_STATE), and moves it then, giving no frame's
//   extents: the place waits for WM_STATE (UnderAStandInWindowManager.*/ManagesLateThenMoves).
// - It gives its frame's extents after it has managed the window: the place waits for them
//   (UnderAStandInWindowManager.*/GivesItsExtentsLate).
// - It manages the window and gives its extents before it shows it, elsewhere (one that has the
//   user place a new window): the place waits for the window to be shown
//   (UnderAStandInWindowManager.*/ShowsItLateElsewhere).
// - The user drags the window elsewhere before any key: the place was taken before, the look
//   having started after the first frame, not at a key
//   (UnderAStandInWindowManager.*/LeavesFullScreenLate,
//   UnderAStandInWindowManager.*/GivesTheSizeBackLate).
// - It puts the new window in full screen before the place is taken (a rule of its own, the
//   user at once; jwm when the tests ask at once): the look pauses, and takes where the window
//   comes back to (UnderAStandInWindowManager.*/PutsTheNewWindowInFullScreen,
//   UnderEachWindowManager.UpKeepsAFullScreenThatTheWindowManagerGave/UnderJwmWithATopPanel).
// - Out of a full screen that it gave the new window, it has no place of before and leaves the
//   window covering the screen: the place is the corner asked for, not the frame's corner then,
//   its border off the screen
//   (UnderAStandInWindowManager.*/PutsTheNewWindowInFullScreenWithNoPlaceToGiveBack).
// - It misreads a move made while it still restores the window from full screen (fvwm), gives
//   the window its size back a while after dropping the state (fvwm), or leaves full screen
//   late, its restore then coming over a move made before: Down moves the window only once it
//   is out of full screen, in state and geometry (FreshLaunch.*/Fvwm_*,
//   UnderAStandInWindowManager.*/GivesTheSizeBackLate,
//   UnderAStandInWindowManager.*/LeavesFullScreenLate).
// - It puts the window into full screen, or out of it, on its own (a key binding, a pager):
//   Up and Down go by what the window is (UnderEachWindowManager.*,
//   UpOnAFullScreenWindow.ChangesNothingAtAnyMoment/*).
// - It never gives the frame's extents it announces, never leaves full screen, or leaves it
//   without giving the window back its size: each wait ends at its bound and the window still
//   comes back (UnderAStandInWindowManager.*/NeverGivesItsExtents,
//   UnderAStandInWindowManager.*/NeverLeavesFullScreen,
//   UnderAStandInWindowManager.*/LeavesTheWindowCoveringTheScreen).
// - It reads the title from _NET_WM_NAME, from WM_NAME as Latin-1 (twm), or from whichever
//   changed last, as UTF-8 (Window Maker) (UnderEachDesktop.TheTitleIsGivenAsWrittenAndShownSo/*,
//   UnderWindowMaker.TheTitleBarShowsTheTitleAsWritten); or reads _NET_WM_NAME again only when
//   WM_NAME changes (blackbox, which the suite does not run).
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

// freeglut's own record of its display, whose first member is its connection to the X server:
// the one way to reach the connection between glutInit and glutCreateWindow, which maps the
// window. Weak, so that a toolkit without it still links, and the atoms are interned once the
// window is made instead.
extern "C" {
struct ExibicaoDoFreeglut {
    Display *conexao;
};
extern ExibicaoDoFreeglut fgDisplay __attribute__((weak));
}

namespace {

using Relogio = std::chrono::steady_clock;

const long RemoveEstado = 0;  // _NET_WM_STATE's actions
const long AdicionaEstado = 1;
const long PedidoDeAplicacao = 1;               // the request's source: an application, not a pager
const long TamanhoMaximoDaLista = 1 << 16;      // in 32-bit items, far over any window manager's
const std::size_t TamanhoMaximoDoTitulo = 255;  // bytes of Latin-1; the program's has 42
// _NET_FRAME_EXTENTS: the frame's width on each side, in this order.
const long BordaEsquerda = 0;
const long BordaDeCima = 2;
const long QuantasBordas = 4;  // left, right, top, bottom

// The atoms used here, interned together in one request.
enum Atomo {
    TextoUtf8,       // UTF8_STRING: the type of the names below
    NomeNet,         // _NET_WM_NAME
    NomeDoIconeNet,  // _NET_WM_ICON_NAME
    Suportados,      // _NET_SUPPORTED, on the root: what the window manager supports
    EstadoNet,       // _NET_WM_STATE, on the window, and the message that changes it
    TelaCheiaNet,    // _NET_WM_STATE_FULLSCREEN
    ExtensoesNet,    // _NET_FRAME_EXTENTS: how wide the frame is on each side
    EstadoIccc,      // WM_STATE: set once the window manager manages the window
    QuantosAtomos
};
const char *const NomesDosAtomos[QuantosAtomos] = {"UTF8_STRING",        "_NET_WM_NAME",
                                                   "_NET_WM_ICON_NAME",  "_NET_SUPPORTED",
                                                   "_NET_WM_STATE",      "_NET_WM_STATE_FULLSCREEN",
                                                   "_NET_FRAME_EXTENTS", "WM_STATE"};

// The look at where the window opened. It is taken once the window manager has finished with
// the new window: shown, managed (WM_STATE), its frame's extents given where the window manager
// gives them, and all of that unchanged for Calmaria. With no window manager the window is
// where it was asked to be, at once. It starts after the first frame (the toolkit draws that in
// its loop's first step, in which the first timer set here comes due) and looks every
// IntervaloDeObservacao, and Up's and Down's steps look too, since they wait for it:
//
//   Antes ----- first look ---------------------------> Olhando
//   Olhando --- no window manager ----------------------> Tomada   (the place asked for)
//   Olhando --- ready, unchanged for Calmaria ----------> Tomada   (that place)
//   Olhando --- DuracaoMaxima since it (re)started -----> Tomada   (the last place seen)
//   Olhando --- the window manager's full screen -------> Suspensa (no timer: Down's steps look)
//   Suspensa -- out of full screen ---------------------> Olhando  (started over)
//   Suspensa -- Down gives up on the window manager ----> Tomada   (the place kept so far)
//
// On its way into full screen a window manager takes steps that are not where the window opened
// (icewm takes the frame away first): hence the pause. A window that covers the screen exactly
// when the place is taken (one that the window manager put in full screen at once, and left
// covering the screen out of it) opened at the corner asked for.
const unsigned int IntervaloDeObservacao = 5;  // ms
const auto Calmaria = std::chrono::milliseconds(100);
const auto DuracaoMaxima = std::chrono::seconds(2);

enum class Fase { Antes, Olhando, Suspensa, Tomada };

// What the window manager has done with the window, as one look saw it.
struct Acolhida {
    bool pronta;  // shown and, under a window manager, managed with its frame's extents known
    int x, y;     // the corner that a request names
    bool operator!=(const Acolhida &o) const { return pronta != o.pronta || x != o.x || y != o.y; }
};

struct Observacao {
    Fase fase;
    bool agendada;                // a look is set on a timer
    Relogio::time_point inicio;   // of the look, or of its start over after full screen
    Relogio::time_point mudanca;  // when what it saw last changed
    Acolhida vista;               // what it saw last
    int x, y;                     // where the window opened: the place asked for until taken
};

// Down under a window manager that has the window full screen: it is asked to leave, and the
// window is moved only once it has, its state and its geometry both: a move that it receives
// while it still restores the window may be lost or misread (fvwm, within a millisecond of
// leaving, puts the frame where the window should go and the title bar off the screen). Each
// wait has its bound, far over what window managers take, after which the move goes all the
// same: one that keeps the window full screen (a tiling one, say) still gets it.
const auto EsperaPeloEstado = std::chrono::seconds(2);     // for the state to drop full screen
const auto EsperaPelaGeometria = std::chrono::seconds(1);  // then for the window to shrink

struct Descida {
    Relogio::time_point inicio;  // Down's first step
    bool saidaPedida;            // the window manager was asked to leave full screen
    bool estadoDeixado;          // and its state no longer says full screen
    Relogio::time_point desde;   // since then
};

// All that this file keeps from one of the toolkit's callbacks to the next, in one place, which
// each function reaches by this one name. What each part holds, and who changes it:
// - atomos: the atoms above, interned once, by PreparaAntesDaJanela where the toolkit lets it
//   (else by PreparaNoSistema), and only read after it;
// - observacao: the look at where the window opened; its phase, what it saw and the place taken
//   are changed by Olha alone (the place asked for set first by PreparaNoSistema), `agendada` by
//   AgendaAObservacao and the timer steps it sets;
// - descida: Down's waits, changed by CumpreJanelaInicial alone;
// - erroDeX: cleared by DesvioNoAncestral as it reads the frame, and set by AnotaErro, the
//   error handler it puts in place meanwhile;
// - glutEncerra: set by EncerraComoOGlut once the toolkit has said why it ends, so that
//   PerdeAConexao then adds nothing.
// What the window and the window manager are is read afresh each step, never kept.
struct Plataforma {
    Atom atomos[QuantosAtomos];
    Observacao observacao;
    Descida descida;
    bool erroDeX;
    bool glutEncerra;
};
Plataforma plataforma = {
    {}, {Fase::Antes, false, {}, {}, {false, 0, 0}, 0, 0}, {{}, false, false, {}}, false, false};

struct Janela {
    Display *conexao;
    Window janela, raiz;
    int larguraDaTela, alturaDaTela;
};

Janela JanelaAtual() {
    Display *conexao = glXGetCurrentDisplay();
    const Window janela = glXGetCurrentDrawable();
    if (conexao == nullptr) return {nullptr, None, None, 0, 0};
    const int tela = DefaultScreen(conexao);
    return {conexao, janela, DefaultRootWindow(conexao), DisplayWidth(conexao, tela),
            DisplayHeight(conexao, tela)};
}

// What the window manager says of itself, read once a step.
struct Gerente {
    bool roda;          // it takes the root's map and configure requests
    bool fazTelaCheia;  // and its _NET_SUPPORTED lists _NET_WM_STATE_FULLSCREEN
    bool daExtensoes;   // and _NET_FRAME_EXTENTS
};

// What the window is, read once a step.
struct Vista {
    bool visivel;       // shown on the screen
    bool gerida;        // WM_STATE
    bool temExtensoes;  // _NET_FRAME_EXTENTS
    bool emTelaCheia;   // _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN
    Geometria area;     // the drawable area on the screen
    int dx, dy;         // how far its top-left corner lies inside its frame's
};

// A window's property, read in one request: `usa` is handed its items if it holds at most
// `maximo` 32-bit items of type `tipo` (Xlib gives them as longs), and X's copy is freed after.
// True if the window has the property at all, of whatever type.
template <typename Uso>
bool LePropriedade(const Janela &j, Window dono, Atom nome, Atom tipo, long maximo, Uso usa) {
    Atom tipoLido = None;
    int formato = 0;
    unsigned long quantos = 0, resto = 0;
    unsigned char *dados = nullptr;
    const bool lida = XGetWindowProperty(j.conexao, dono, nome, 0, maximo, False, tipo, &tipoLido,
                                         &formato, &quantos, &resto, &dados) == Success;
    if (lida && tipoLido == tipo && formato == 32) {
        usa(reinterpret_cast<const long *>(dados), quantos);
    }
    if (dados) XFree(dados);
    return lida && tipoLido != None;
}

// Which of the atoms asked for an ATOM[] property holds. Read whole: a window manager's list of
// what it supports runs to hundreds.
void ProcuraNaLista(const Janela &j, Window dono, Atom propriedade, const Atom *procurados,
                    bool *achados, int quantosProcurados) {
    for (int k = 0; k < quantosProcurados; ++k) achados[k] = false;
    LePropriedade(j, dono, propriedade, XA_ATOM, TamanhoMaximoDaLista,
                  [&](const long *lista, unsigned long quantos) {
                      for (unsigned long i = 0; i < quantos; ++i) {
                          for (int k = 0; k < quantosProcurados; ++k) {
                              achados[k] |= static_cast<Atom>(lista[i]) == procurados[k];
                          }
                      }
                  });
}

// The properties alone could be left by a window manager that has ended: they count only while
// one runs.
Gerente LeGerente(const Janela &j) {
    Gerente g = {false, false, false};
    XWindowAttributes atributos;
    g.roda = XGetWindowAttributes(j.conexao, j.raiz, &atributos) &&
             (atributos.all_event_masks & SubstructureRedirectMask) != 0;
    if (!g.roda) return g;
    const Atom procurados[] = {plataforma.atomos[TelaCheiaNet], plataforma.atomos[ExtensoesNet]};
    bool achados[2];
    ProcuraNaLista(j, j.raiz, plataforma.atomos[Suportados], procurados, achados, 2);
    g.fazTelaCheia = achados[0];
    g.daExtensoes = achados[1];
    return g;
}

int AnotaErro(Display *, XErrorEvent *) {
    plataforma.erroDeX = true;
    return 0;
}

// Where the frame is not told in _NET_FRAME_EXTENTS, it is the window's ancestor that is a
// child of the root (the window itself with no window manager), counted inside its own border,
// as twm counts. That is read in one request, so that a frame moving meanwhile cannot tear the
// two corners apart. The ancestor is the window manager's and could go at any moment: an error
// about it must not end the program.
void DesvioNoAncestral(const Janela &j, int *dx, int *dy) {
    XSync(j.conexao, False);
    plataforma.erroDeX = false;
    int (*anterior)(Display *, XErrorEvent *) = XSetErrorHandler(AnotaErro);
    Window moldura = j.janela;
    for (;;) {
        Window raiz = None, pai = None, *filhos = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(j.conexao, moldura, &raiz, &pai, &filhos, &n)) break;
        if (filhos) XFree(filhos);
        if (pai == raiz || pai == None) break;
        moldura = pai;
    }
    int x = 0, y = 0;
    Window filho = None;
    const bool lido =
        XTranslateCoordinates(j.conexao, j.janela, moldura, 0, 0, &x, &y, &filho) != 0;
    XSync(j.conexao, False);
    XSetErrorHandler(anterior);
    *dx = lido && !plataforma.erroDeX ? x : 0;
    *dy = lido && !plataforma.erroDeX ? y : 0;
}

// A running window manager says how wide its frame is in _NET_FRAME_EXTENTS (one that has
// ended leaves it behind), read in one request.
Vista LeVista(const Janela &j, const Gerente &g) {
    Vista v = {false, false, false, false, {0, 0, 0, 0}, 0, 0};
    XWindowAttributes atributos;
    if (XGetWindowAttributes(j.conexao, j.janela, &atributos)) {
        v.visivel = atributos.map_state == IsViewable;
        v.area.largura = atributos.width;
        v.area.altura = atributos.height;
    }
    Window filho = None;
    XTranslateCoordinates(j.conexao, j.janela, j.raiz, 0, 0, &v.area.x, &v.area.y, &filho);
    if (g.roda) {
        v.gerida = LePropriedade(j, j.janela, plataforma.atomos[EstadoIccc], AnyPropertyType, 0,
                                 [](const long *, unsigned long) {});
        LePropriedade(j, j.janela, plataforma.atomos[ExtensoesNet], XA_CARDINAL, QuantasBordas,
                      [&](const long *bordas, unsigned long quantas) {
                          if (quantas != static_cast<unsigned long>(QuantasBordas)) return;
                          v.temExtensoes = true;
                          v.dx = static_cast<int>(bordas[BordaEsquerda]);
                          v.dy = static_cast<int>(bordas[BordaDeCima]);
                      });
    }
    if (g.fazTelaCheia) {
        ProcuraNaLista(j, j.janela, plataforma.atomos[EstadoNet], &plataforma.atomos[TelaCheiaNet],
                       &v.emTelaCheia, 1);
    }
    if (!v.temExtensoes) DesvioNoAncestral(j, &v.dx, &v.dy);
    return v;
}

// Full screen is the whole screen, exactly: a window larger than the screen is not full screen.
bool EhATela(const Janela &j, const Geometria &area) {
    return area.x == 0 && area.y == 0 && area.largura == j.larguraDaTela &&
           area.altura == j.alturaDaTela;
}

void EnviaEstado(const Janela &j, long acao) {
    XEvent evento{};
    evento.xclient.type = ClientMessage;
    evento.xclient.window = j.janela;
    evento.xclient.message_type = plataforma.atomos[EstadoNet];
    evento.xclient.format = 32;
    evento.xclient.data.l[0] = acao;
    evento.xclient.data.l[1] = static_cast<long>(plataforma.atomos[TelaCheiaNet]);
    evento.xclient.data.l[2] = 0;  // no second state
    evento.xclient.data.l[3] = PedidoDeAplicacao;
    XSendEvent(j.conexao, j.raiz, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &evento);
}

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

void EscreveNomesEmUtf8(const Janela &j, const unsigned char *utf8, int tamanho) {
    for (const Atomo nome : {NomeNet, NomeDoIconeNet}) {
        XChangeProperty(j.conexao, j.janela, plataforma.atomos[nome], plataforma.atomos[TextoUtf8],
                        8, PropModeReplace, utf8, tamanho);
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
    XStoreName(j.conexao, j.janela, tituloLatin1);
    EscreveNomesEmUtf8(j, utf8, tamanho);
}

// Whether Down has given up on the window manager leaving full screen: then the look ends with
// the place kept so far, since no other place will come.
enum class Desistencia { Nenhuma, DaTelaCheia };

// One look, with this step's facts: true once where the window opened is taken.
bool Olha(const Janela &j, const Gerente &g, const Vista &v,
          Desistencia desistencia = Desistencia::Nenhuma) {
    Observacao &o = plataforma.observacao;
    if (o.fase == Fase::Tomada) return true;
    if (!g.roda) {
        o.fase = Fase::Tomada;
        return true;
    }
    if (g.fazTelaCheia && v.emTelaCheia) {
        o.fase = desistencia == Desistencia::DaTelaCheia ? Fase::Tomada : Fase::Suspensa;
        return o.fase == Fase::Tomada;
    }
    const Relogio::time_point agora = Relogio::now();
    if (o.fase != Fase::Olhando) {  // the first look, or out of full screen again
        o.fase = Fase::Olhando;
        o.inicio = agora;
        o.mudanca = agora;
    }
    const Acolhida a = {v.visivel && v.gerida && (v.temExtensoes || !g.daExtensoes),
                        v.area.x - v.dx, v.area.y - v.dy};
    if (a != o.vista) {
        o.vista = a;
        o.mudanca = agora;
    }
    if ((a.pronta && agora - o.mudanca >= Calmaria) || agora - o.inicio >= DuracaoMaxima) {
        o.fase = Fase::Tomada;
        if (!EhATela(j, v.area)) {
            o.x = a.x;
            o.y = a.y;
        }
    }
    return o.fase == Fase::Tomada;
}

void AgendaAObservacao(unsigned int milissegundos, void (*passo)(int)) {
    if (plataforma.observacao.agendada) return;
    plataforma.observacao.agendada = true;
    glutTimerFunc(milissegundos, passo, 0);
}

// The look on its timer, until where the window opened is taken or the window is full screen.
void OlhaNoTemporizador(int) {
    plataforma.observacao.agendada = false;
    const Janela j = JanelaAtual();
    if (j.conexao == nullptr || j.janela == None) return;
    const Gerente g = LeGerente(j);
    if (!Olha(j, g, LeVista(j, g)) && plataforma.observacao.fase != Fase::Suspensa) {
        AgendaAObservacao(IntervaloDeObservacao, OlhaNoTemporizador);
    }
}

// Due in the loop's first step, before its first frame: sets the first look one interval on,
// in a later step.
void DepoisDoPrimeiroQuadro(int) {
    plataforma.observacao.agendada = false;
    AgendaAObservacao(IntervaloDeObservacao, OlhaNoTemporizador);
}

// Up: asked of the window manager with an explicit add, never a toggle; with none, the window
// made to cover the screen once where it opened is taken. The frame's corner as far off the
// screen as the window lies inside it puts the window at the screen's corner; with no window
// manager that is the corner itself.
bool CumpreTelaCheia(const Janela &j, const Gerente &g, const Vista &v) {
    if (g.fazTelaCheia) {
        if (!v.emTelaCheia) EnviaEstado(j, AdicionaEstado);
        return true;
    }
    if (EhATela(j, v.area)) return true;
    if (!Olha(j, g, v)) return false;
    XMoveResizeWindow(j.conexao, j.janela, -v.dx, -v.dy, static_cast<unsigned int>(j.larguraDaTela),
                      static_cast<unsigned int>(j.alturaDaTela));
    return true;
}

// Down: out of the window manager's full screen first, then, once where the window opened is
// taken (the look's own bound ends that wait), there at the size asked for.
bool CumpreJanelaInicial(const Janela &j, const Gerente &g, const Vista &v, bool primeiroPasso) {
    Descida &d = plataforma.descida;
    const Relogio::time_point agora = Relogio::now();
    if (primeiroPasso) d = {agora, false, false, agora};
    Desistencia desistencia = Desistencia::Nenhuma;
    if (g.fazTelaCheia && v.emTelaCheia) {
        if (agora - d.inicio < EsperaPeloEstado) {
            if (!d.saidaPedida) EnviaEstado(j, RemoveEstado);
            d.saidaPedida = true;
            return false;
        }
        desistencia = Desistencia::DaTelaCheia;  // it stays full screen
    } else if (d.saidaPedida) {
        if (!d.estadoDeixado) {
            d.estadoDeixado = true;
            d.desde = agora;
        }
        if (EhATela(j, v.area) && agora - d.desde < EsperaPelaGeometria) return false;
    }
    if (!Olha(j, g, v, desistencia)) return false;
    XMoveResizeWindow(j.conexao, j.janela, plataforma.observacao.x, plataforma.observacao.y,
                      static_cast<unsigned int>(janelaPedida.largura),
                      static_cast<unsigned int>(janelaPedida.altura));
    return true;
}

// All the atoms in one request, once: a round trip, which made before the window is mapped keeps
// the first frame from waiting for it.
void InternaOsAtomos(Display *conexao) {
    if (plataforma.atomos[TextoUtf8] != None) return;
    XInternAtoms(conexao, const_cast<char **>(NomesDosAtomos), QuantosAtomos, False,
                 plataforma.atomos);
}

// A toolkit that ends of a fault of its own ("Unable to create OpenGL 1.0 context", as when the
// connection breaks inside a GL call that does not tell Xlib) has said why in its line: its
// clean-up at exit may then meet the lost connection, which adds nothing to that line. The
// toolkit's line is written as the toolkit writes it.
void EncerraComoOGlut(const char *formato, va_list argumentos) {
    std::fprintf(stderr, "freeglut (%s): ", program_invocation_name);
    std::vfprintf(stderr, formato, argumentos);
    std::fputc('\n', stderr);
    plataforma.glutEncerra = true;
    std::exit(1);
}

// A lost connection to the X server: Xlib's own handler prints its lines and calls exit(), whose
// clean-up (the toolkit's, at exit) then waits without end on a lock that the GL library holds
// when the connection breaks inside one of its calls, as while the window is created. Said in one
// line, and ended at once with no clean-up: there is nothing left on the server to clean.
int PerdeAConexao(Display *conexao) {
    if (plataforma.glutEncerra) _exit(1);
    const char inicio[] = "iluminacao: lost the connection to the display ";
    const char *const nome = DisplayString(conexao);
    const std::size_t tamanho = std::strlen(nome);
    char fimDeLinha[] = "\n";
    const iovec partes[] = {{const_cast<char *>(inicio), sizeof inicio - 1},
                            {const_cast<char *>(nome), tamanho},
                            {fimDeLinha, 1}};
    if (writev(STDERR_FILENO, partes, 3) < 0) _exit(1);
    _exit(1);
}

}  // namespace

void PreparaAPerdaDaConexao() {
    // A write to a server that has gone would otherwise end the program by SIGPIPE, silently,
    // before Xlib could see the broken connection and call the handler.
    std::signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(PerdeAConexao);
    glutInitErrorFunc(EncerraComoOGlut);
}

void PreparaAntesDaJanela() {
    if (&fgDisplay != nullptr && fgDisplay.conexao != nullptr) InternaOsAtomos(fgDisplay.conexao);
}

void PreparaNoSistema(const char *tituloLatin1) {
    plataforma.observacao.x = janelaPedida.x;
    plataforma.observacao.y = janelaPedida.y;
    const Janela j = JanelaAtual();
    if (j.conexao == nullptr || j.janela == None) return;
    InternaOsAtomos(j.conexao);
    DefineTitulo(j, tituloLatin1);
    XFlush(j.conexao);
    AgendaAObservacao(0, DepoisDoPrimeiroQuadro);
}

bool CumprePedido(Pedido pedido, bool primeiroPasso) {
    const Janela j = JanelaAtual();
    if (j.conexao == nullptr || j.janela == None) return true;
    const Gerente g = LeGerente(j);
    const Vista v = LeVista(j, g);
    const bool feito = pedido == Pedido::TelaCheia ? CumpreTelaCheia(j, g, v)
                                                   : CumpreJanelaInicial(j, g, v, primeiroPasso);
    XFlush(j.conexao);
    return feito;
}
