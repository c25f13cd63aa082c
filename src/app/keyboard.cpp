#include "app/keyboard.h"

#include <cstdlib>

#include "app/app_state.h"
#include "app/window.h"
#include "platform/glut.h"
#include "platform/platform.h"

namespace {

const unsigned char TeclaEsc = 27;

void EscolheModo(int modo) {
    ModoDeIluminacao = modo;
    LuzAmbEhMax = 0;  // a new mode always starts with the dim ambient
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
            PedeTelaCheia();
            break;
        case GLUT_KEY_DOWN:
            glutInitWindowSize(JanelaLargura, JanelaAltura);  // only for windows made later
            PedeJanelaInicial();                              // the open window: back as it opened
            break;
        default:
            break;
    }
}
