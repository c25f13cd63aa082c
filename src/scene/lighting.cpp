#include "scene/lighting.h"

#include "app/app_state.h"
#include "platform/gl.h"
#include "scene/numbers.h"  // the lights' colours and places, the material

namespace {

void DefineLuz(GLenum luz, const GLfloat *difusa, const GLfloat *especular,
               const GLfloat *posicao) {
    glLightfv(luz, GL_AMBIENT, LuzAmbEhMax != 0 ? AmbienteMaximo : AmbienteFraco);
    glLightfv(luz, GL_DIFFUSE, difusa);
    glLightfv(luz, GL_SPECULAR, especular);
    glLightfv(luz, GL_POSITION, posicao);
    glEnable(luz);
}

}  // namespace

void DefineLuzAMBIENTE() {
    // The lights and colour tracking stay set up; with lighting off they are simply unused.
    glDisable(GL_LIGHTING);
}

void DefineLuzDIFUSA() {
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    DefineLuz(GL_LIGHT0, CorDifusaLuz0, SemEspecular, PosicaoLuz0);
    glMateriali(GL_FRONT, GL_SHININESS, ExpoenteDifuso);
    DefineLuz(GL_LIGHT1, CorDifusaLuz1, SemEspecular, PosicaoLuz1);
    // The global ambient and the material's specular colour are left as they are, so after
    // the specular mode has run they keep its values.
}

void DefineLuzESPECULAR() {
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, AmbienteFraco);
    DefineLuz(GL_LIGHT0, CorDifusaLuz0, CorEspecularLuz0, PosicaoLuz0);
    glMaterialfv(GL_FRONT, GL_SPECULAR, BrilhoDoMaterial);
    DefineLuz(GL_LIGHT1, CorDifusaLuz1, CorEspecularLuz1, PosicaoLuz1);
    glMateriali(GL_FRONT, GL_SHININESS, ExpoenteEspecular);
}
