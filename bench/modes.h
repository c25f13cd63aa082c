// The lighting modes that the frame benchmarks measure, by the names that their figures, the
// summary and the plot carry.
#pragma once

#include "app/app_state.h"

struct Mode {
    const char *name;
    int value;
};
inline const Mode Modes[] = {
    {"ambient", ModoAmbiente},
    {"diffuse", ModoDifuso},
    {"specular", ModoEspecular},
};
