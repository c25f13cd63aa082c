#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/window.h"
#include "platform/glut.h"
#include "platform/platform.h"

namespace {

// "Computação Gráfica - Exemplo de Iluminação" in Latin-1, as the toolkit hands it on; the
// platform gives it again in the encodings its window system reads besides.
const char Titulo[] =
    "Computa\xE7\xE3o Gr\xE1"
    "fica - Exemplo de Ilumina\xE7\xE3o";

}  // namespace

int main(int argc, char **argv) {
    glutInit(&argc, argv);  // takes the toolkit's own options; the program has none
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(JanelaX, JanelaY);
    glutInitWindowSize(JanelaLargura, JanelaAltura);
    glutCreateWindow(Titulo);
    PreparaAJanela(Titulo, JanelaX, JanelaY, JanelaLargura, JanelaAltura);
    init();
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(arrow_keys);
    glutIdleFunc(display);  // draw continuously: a new frame as soon as the last one is shown
    glutVisibilityFunc(visibility);  // and none while nobody can see the window
    glutMainLoop();
    return 0;
}
