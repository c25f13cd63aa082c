// The three lighting modes. Each sets the fixed-function lighting state that the cubes drawn
// after it are lit with, and only that state: whatever it leaves alone carries over.
#pragma once

void DefineLuzAMBIENTE();   // lighting off: the cubes show their flat colour
void DefineLuzDIFUSA();     // two positional lights, ambient and diffuse terms only
void DefineLuzESPECULAR();  // the same lights with a specular term and a white highlight
