// The perspective camera at the origin, and the viewport that follows the window's size.
#pragma once

extern float ratio;  // width / height of the drawable area, set by reshape

// The toolkit's window-size callback: sets ratio and the viewport, then the camera.
void reshape(int largura, int altura);

// Loads the projection and, on the model-view stack, the viewing transform; leaves the
// model-view stack selected.
void PosicUser();
