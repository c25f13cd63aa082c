// What the program asks of the platform it runs on, beyond the toolkit's portable calls: the
// title in the window system's own encodings, full screen judged by what the window is rather
// than by what the toolkit believes, and the way back to the window as it opened.
//
// requests.cpp offers PreparaAJanela and the requests for every platform, and keeps the window
// as start-up asked for it; one file a platform does the window system's part (window_system.h)
// and PreparaAntesDaJanela: x11.cpp, win32.cpp, web.cpp, and generic.cpp for any other GLUT
// (macOS's, say). cmake/Platform.cmake picks it.
#pragma once

// Call once, after the toolkit is set up and before it creates the window: what the platform
// asks of the window system while no window waits for the answer (on X, the atoms it uses,
// interned before the window is mapped).
void PreparaAntesDaJanela();

// Call once, right after the toolkit has created the window, with the title given to it
// (Latin-1) and the position and size that were asked for.
void PreparaAJanela(const char *tituloLatin1, int x, int y, int largura, int altura);

// Up: the window full screen. A window already full screen stays exactly as it is.
void PedeTelaCheia();

// Down: out of full screen, at the size asked for at start-up, where the window opened.
void PedeJanelaInicial();
