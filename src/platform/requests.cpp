// The window as start-up asked for it, kept once for every platform; and Up's and Down's
// requests, carried out one loop step after the key. The toolkit reads every
// pending key before it carries out the window requests they made, and it carries out a switch
// to full screen before moves and resizes; done later, only the last arrow of a burst counts.
// A request that must wait for the window system (to see full screen left before moving the
// window) is tried again a moment later, until it is done or a newer arrow replaces it.
#include "platform/glut.h"
#include "platform/platform.h"
#include "platform/window_system.h"

namespace {

const unsigned int PassoSeguinte = 0;  // ms: the toolkit's timers run after the pending events
const unsigned int NovaTentativa = 1;  // ms: waiting for the window system's answer

bool haPedido = false;
Pedido pendente = Pedido::TelaCheia;
bool primeiroPasso = true;
bool agendado = false;

void Agenda(unsigned int milissegundos);

void Cumpre(int) {
    agendado = false;
    if (!haPedido) return;
    const bool primeiro = primeiroPasso;
    primeiroPasso = false;
    if (CumprePedido(pendente, primeiro)) {
        haPedido = false;
    } else {
        Agenda(NovaTentativa);
    }
}

void Agenda(unsigned int milissegundos) {
    if (agendado) return;  // the one already set carries out the newest request
    agendado = true;
    glutTimerFunc(milissegundos, Cumpre, 0);
}

void Pede(Pedido pedido) {
    haPedido = true;
    pendente = pedido;
    primeiroPasso = true;
    Agenda(PassoSeguinte);
}

}  // namespace

Geometria janelaPedida = {0, 0, 0, 0};

void PreparaAJanela(const char *tituloLatin1, int x, int y, int largura, int altura) {
    janelaPedida = {x, y, largura, altura};
    PreparaNoSistema(tituloLatin1);
}

void PedeTelaCheia() { Pede(Pedido::TelaCheia); }

void PedeJanelaInicial() { Pede(Pedido::JanelaInicial); }
