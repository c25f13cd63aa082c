#include "scene/lighting.h"

#include "app/app_state.h"
#include "platform/gl.h"

namespace {

// Gold tones: the lights' colours, red, green, blue, alpha.
const GLfloat AmbienteFraco[] = {0.24725f, 0.1995f, 0.07f, 1.0f};
const GLfloat AmbienteMaximo[] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat LuzDifusa[] = {0.75164f, 0.60648f, 0.22648f, 1.0f};
const GLfloat LuzEspecular[] = {0.626281f, 0.555802f, 0.366065f, 1.0f};
const GLfloat SemEspecular[] = {0.0f, 0.0f, 0.0f, 1.0f};

// The material's own highlight colour; its ambient and diffuse follow glColor instead.
const GLfloat BrilhoDoMaterial[] = {1.0f, 1.0f, 1.0f, 1.0f};
const GLint ExpoenteDifuso = 51;     // no visible effect: the lights have no specular term
const GLint ExpoenteEspecular = 11;  // small, so the highlights are broad

// Positional lights (w = 1), given in eye coordinates: the frame sets them while the
// model-view matrix holds the identity view.
const GLfloat PosicaoLuz0[] = {3.0f, 3.0f, 0.0f, 1.0f};
const GLfloat PosicaoLuz1[] = {-3.0f, -3.0f, 0.0f, 1.0f};

void DefineLuz(GLenum luz, const GLfloat *especular, const GLfloat *posicao) {
    glLightfv(luz, GL_AMBIENT, LuzAmbEhMax != 0 ? AmbienteMaximo : AmbienteFraco);
    glLightfv(luz, GL_DIFFUSE, LuzDifusa);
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
    DefineLuz(GL_LIGHT0, SemEspecular, PosicaoLuz0);
    glMateriali(GL_FRONT, GL_SHININESS, ExpoenteDifuso);
    DefineLuz(GL_LIGHT1, SemEspecular, PosicaoLuz1);
    // The global ambient and the material's specular colour are left as they are, so after
    // the specular mode has run they keep its values.
}

void DefineLuzESPECULAR() {
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, AmbienteFraco);
    DefineLuz(GL_LIGHT0, LuzEspecular, PosicaoLuz0);
    glMaterialfv(GL_FRONT, GL_SPECULAR, BrilhoDoMaterial);
    DefineLuz(GL_LIGHT1, LuzEspecular, PosicaoLuz1);
    glMateriali(GL_FRONT, GL_SHININESS, ExpoenteEspecular);
}
