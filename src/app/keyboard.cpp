#include "app/keyboard.h"

#include <cstdlib>

#include "app/app_state.h"
#include "app/frame.h"
#include "app/window.h"
#include "platform/glut.h"

namespace {

const unsigned char TeclaEsc = 27;

void EscolheModo(int modo) {
    ModoDeIluminacao = modo;
    LuzAmbEhMax = 0;  // a new mode always starts with the dim ambient
}

// Down's work, done as the idle callback. The toolkit reads every pending key before it
// carries out the window requests that they made, and it carries out a switch to full screen
// before moves and resizes: doing this one loop step later lets an Up read in the same batch
// take effect first, and then be undone.
void VoltaAJanelaInicial() {
#if defined(ILUMINACAO_TELA_CHEIA_DO_FREEGLUT)
    if (glutGet(GLUT_FULL_SCREEN)) {
        // A step of its own: with no window manager, leaving full screen gives the window back
        // the size it had before Up, and in the same step that size would win over ours.
        // (Other GLUTs have no such call: there the move and resize below leave full screen.)
        glutLeaveFullScreen();
        display();
        return;
    }
#endif
    glutIdleFunc(display);
    glutPositionWindow(JanelaX, JanelaY);
    glutReshapeWindow(JanelaLargura, JanelaAltura);
    display();
}

}  // namespace

void keyboard(unsigned char tecla, int, int) {
    switch (tecla) {
        case TeclaEsc:
            std::exit(0);
        case '1':
            LuzAmbEhMax = LuzAmbEhMax == 0 ? 1 : 0;
            break;
        case 'a':
            EscolheModo(ModoAmbiente);
            break;
        case 'd':
            EscolheModo(ModoDifuso);
            break;
        case 'e':
            EscolheModo(ModoEspecular);
            break;
        default:
            break;
    }
}

void arrow_keys(int tecla, int, int) {
    switch (tecla) {
        case GLUT_KEY_UP:
            glutIdleFunc(display);  // a Down read just before, not yet done, is dropped
            glutFullScreen();
            break;
        case GLUT_KEY_DOWN:
            glutInitWindowSize(JanelaLargura, JanelaAltura);  // only for windows made later
            glutIdleFunc(VoltaAJanelaInicial);
            break;
        default:
            break;
    }
}
