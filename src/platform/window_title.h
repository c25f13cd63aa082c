// The window's title in the encodings the window system reads. The toolkit hands the title's
// bytes over as they are; this gives the same title again wherever those bytes would be read
// in another encoding, so the accented letters show as written.
#pragma once

// Call once, after the window exists and while its OpenGL context is current. The title is
// Latin-1 text, as given to the toolkit.
void DefineTituloDaJanela(const char *tituloLatin1);
