#include "app/window.h"

#include "platform/glut.h"
#include "platform/platform.h"

void AbreAJanela(int *argc, char **argv, const char *tituloLatin1, int largura, int altura) {
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(JanelaX, JanelaY);
    glutInitWindowSize(largura, altura);
    PreparaAntesDaJanela();
    glutCreateWindow(tituloLatin1);
    PreparaAJanela(tituloLatin1, JanelaX, JanelaY, largura, altura);
}
