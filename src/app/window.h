// The program's one window: where it opens, how big, and how it is opened.
#pragma once

const int JanelaX = 0;
const int JanelaY = 0;
const int JanelaLargura = 700;
const int JanelaAltura = 500;

// The start-up's first steps, in order: sets the toolkit up with the command line (it takes its
// own options; the program has none), asks for an RGB, double-buffered window with depth, at
// (JanelaX, JanelaY) and of the size given, creates it with the title (Latin-1, as the toolkit
// hands it on) and hands the title and the window to the platform. The toolkit can be set up
// only once a process, and so this too. The tests and the benchmarks open their windows with it.
void AbreAJanela(int *argc, char **argv, const char *tituloLatin1, int largura, int altura);
