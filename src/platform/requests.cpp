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

// The request waiting to be carried out, in one place, which each function reaches by this one
// name: whether there is one and which (set by Pede, the newest replacing any other, and cleared
// by Cumpre once done), whether its next step is its first (set by Pede, cleared by Cumpre), and
// whether a step is set on a timer (set by AgendaOPedido, cleared by the step it set).
struct Pedidos {
    bool haPedido;
    Pedido pendente;
    bool primeiroPasso;
    bool agendado;
};
Pedidos pedidos = {false, Pedido::TelaCheia, true, false};

void AgendaOPedido(unsigned int milissegundos);

void Cumpre(int) {
    pedidos.agendado = false;
    if (!pedidos.haPedido) return;
    const bool primeiro = pedidos.primeiroPasso;
    pedidos.primeiroPasso = false;
    if (CumprePedido(pedidos.pendente, primeiro)) {
        pedidos.haPedido = false;
    } else {
        AgendaOPedido(NovaTentativa);
    }
}

void AgendaOPedido(unsigned int milissegundos) {
    if (pedidos.agendado) return;  // the one already set carries out the newest request
    pedidos.agendado = true;
    glutTimerFunc(milissegundos, Cumpre, 0);
}

void Pede(Pedido pedido) {
    pedidos.haPedido = true;
    pedidos.pendente = pedido;
    pedidos.primeiroPasso = true;
    AgendaOPedido(PassoSeguinte);
}

}  // namespace

Geometria janelaPedida = {0, 0, 0, 0};

void PreparaAJanela(const char *tituloLatin1, int x, int y, int largura, int altura) {
    janelaPedida = {x, y, largura, altura};
    PreparaNoSistema(tituloLatin1);
}

void PedeTelaCheia() { Pede(Pedido::TelaCheia); }

void PedeJanelaInicial() { Pede(Pedido::JanelaInicial); }
