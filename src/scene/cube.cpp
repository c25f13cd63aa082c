#include "scene/cube.h"

#include "platform/gl.h"

namespace {

const int NumeroDeFaces = 6;
const int CantosPorFace = 4;

// Front, back, top, bottom, right, left: outward normal of each face.
const GLfloat NormalDaFace[NumeroDeFaces][3] = {
    {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0},
};

// Corners counter-clockwise seen from outside, so back-face culling drops the hidden faces.
const GLfloat CantoDaFace[NumeroDeFaces][CantosPorFace][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
    {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
};

}  // namespace

void DesenhaCubo() {
    glBegin(GL_QUADS);
    for (int face = 0; face < NumeroDeFaces; ++face) {
        // One normal for the whole face: the lighting varies across it only with the
        // direction from each corner to each light.
        glNormal3fv(NormalDaFace[face]);
        for (int canto = 0; canto < CantosPorFace; ++canto) {
            glVertex3fv(CantoDaFace[face][canto]);
        }
    }
    glEnd();
}
