// Between requests.cpp, which keeps the window as start-up asked for it and decides when Up's
// and Down's requests are carried out, and the platform's file, which carries them out in the
// window system's own way.
#pragma once

// A window's place and size: the corner that a request for a position names, and the size of
// its drawable area.
struct Geometria {
    int x, y, largura, altura;
};

// The window as start-up asked for it, kept by PreparaAJanela: Down brings back this size, and
// this place unless the window system put the window elsewhere when it opened.
extern Geometria janelaPedida;

// The platform's part of PreparaAJanela, once, right after the toolkit has made the window:
// the title (Latin-1) in the window system's own encodings, and the start of its look at where
// the window opened, if it needs one.
void PreparaNoSistema(const char *tituloLatin1);

enum class Pedido { TelaCheia, JanelaInicial };

// One step of the request: true once it is done, false to be called again a moment later
// (the window system has yet to answer an earlier step). `primeiroPasso` is true on the first
// call for a request, false on the calls that follow it.
bool CumprePedido(Pedido pedido, bool primeiroPasso);
