// The rendering state set once at start-up, and the frame that the toolkit draws over and over.
#pragma once

void init();     // call once, after the window exists
void display();  // the display callback, and the idle one: each call draws one frame

// The toolkit's visibility callback: frames are drawn back to back while the window can be seen,
// and none while it is iconified, or covered where the window system says so (X without a
// compositing manager does; Windows does not, so there a covered window draws on), so that
// nobody's battery drains for them.
void visibility(int estado);

// The angle that the rotation is given for angY degrees: angY less whole turns, in single
// precision. Reduced exactly in double first, so each frame still turns one degree however
// long the program runs; a float of angY itself no longer holds every degree past 2^24.
float AnguloDaRotacao(double angY);
