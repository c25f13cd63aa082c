// Between requests.cpp, which decides when Up's and Down's requests are carried out, and the
// platform's file, which carries them out in the window system's own way.
#pragma once

enum class Pedido { TelaCheia, JanelaInicial };

// One step of the request: true once it is done, false to be called again a moment later
// (the window system has yet to answer an earlier step). `primeiroPasso` is true on the first
// call for a request, false on the calls that follow it.
bool CumprePedido(Pedido pedido, bool primeiroPasso);
