// The least a program can do in the program's window: open it the same way and clear and swap
// it, frame after frame, from the idle callback. It clears to the cubes' colour, not to black,
// so that its first frame can be seen arriving on the screen as the program's cubes are.
//
// Built a second time as minimal_triangle, with MINIMAL_TRIANGLE defined: that one also draws
// one small white triangle a frame, so it pays what llvmpipe charges for drawing anything at all
// (compiling the shaders for the first drawing) and nothing for what the program draws.

#include "platform/glut.h"

namespace {

const int WindowX = 0;
const int WindowY = 0;
const int WindowWidth = 700;
const int WindowHeight = 500;
const GLfloat Background[] = {0.5f, 0.3f, 0.0f, 1.0f};

#ifdef MINIMAL_TRIANGLE
const GLfloat TriangleColour[] = {1.0f, 1.0f, 1.0f};
const GLfloat TriangleCorners[][2] = {{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.0f, 0.1f}};
#endif

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
#ifdef MINIMAL_TRIANGLE
    glColor3fv(TriangleColour);
    glBegin(GL_TRIANGLES);
    for (const GLfloat *corner : TriangleCorners) glVertex2fv(corner);
    glEnd();
#endif
    glutSwapBuffers();
}

}  // namespace

int main(int argc, char **argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(WindowX, WindowY);
    glutInitWindowSize(WindowWidth, WindowHeight);
    glutCreateWindow("minimal_window");
    glClearColor(Background[0], Background[1], Background[2], Background[3]);
    glutDisplayFunc(display);
    glutIdleFunc(display);
    glutMainLoop();
    return 0;
}
