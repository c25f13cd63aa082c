// The window as the window system has it, whatever the toolkit believes: whether it is full
// screen, requests that put it there or take it out whatever it is now, and where it opened.
#pragma once

// Call once, when the window is first shown, with the position that the toolkit was asked
// for. Keeps where the window actually opened, which the window manager may have chosen
// otherwise (clear of a panel, say), as the position that a request must name to come back.
void GuardaOndeAJanelaAbriu(int xPedido, int yPedido);

// The position to ask the toolkit for to bring the window back to where it opened.
void OndeAJanelaAbriu(int *x, int *y);

// Whether the window covers the screen now, as the window system shows it.
bool JanelaEstaEmTelaCheia();

// Asks for full screen, or for a window again, however the window is now: never a toggle,
// so a request that finds the window already so changes nothing.
void PedeTelaCheia(bool cheia);

// Moves and resizes the window without the toolkit, whose own calls leave full screen first
// by a toggle when it believes the window is full screen.
void MoveJanela(int x, int y, int largura, int altura);
