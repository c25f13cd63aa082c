// The rendering state set once at start-up, and the frame that the toolkit draws over and over.
#pragma once

void init();     // call once, after the window exists
void display();  // the display callback, and the idle one: each call draws one frame
