// The state that the keys change and the frame reads: which lighting mode is on, and whether
// the lights' ambient colour is white.
#pragma once

const int ModoAmbiente = 0;   // lighting off, flat colour
const int ModoDifuso = 1;     // ambient and diffuse terms
const int ModoEspecular = 2;  // ambient, diffuse and specular terms

inline int ModoDeIluminacao = ModoAmbiente;
inline int LuzAmbEhMax = 0;  // not 0: the lights' ambient colour is full white
