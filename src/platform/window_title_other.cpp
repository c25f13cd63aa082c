// Platforms whose toolkit shows the title's bytes as given: nothing more to do.
#include "platform/window_title.h"

void DefineTituloDaJanela(const char *) {}
