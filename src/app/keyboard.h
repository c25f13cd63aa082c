// The keys: "a", "d", "e" choose the lighting mode, "1" the white ambient, Esc quits;
// Up goes full screen and Down brings the window back as it opened.
#pragma once

// Character keys, by exact code, so upper case does nothing. The pointer position is unused.
void keyboard(unsigned char tecla, int x, int y);

// Special keys (arrows, function keys), which never reach keyboard().
void arrow_keys(int tecla, int x, int y);
