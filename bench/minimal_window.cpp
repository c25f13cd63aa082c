// The least a program can do in the program's window: open it the same way and clear and swap
// it, frame after frame, from the idle callback. It clears to the cubes' colour, not to black,
// so that its first frame can be seen arriving on the screen as the program's cubes are.

#include "platform/glut.h"

namespace {

const int WindowX = 0;
const int WindowY = 0;
const int WindowWidth = 700;
const int WindowHeight = 500;
const GLfloat Background[] = {0.5f, 0.3f, 0.0f, 1.0f};

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
