#include "scene/cube.h"

#include "platform/gl.h"
#include "scene/numbers.h"  // the cube's faces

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
