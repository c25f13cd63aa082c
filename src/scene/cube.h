// The scene's one model: a cube of edge 2 centred at the origin, one normal per face.
#pragma once

// Draws the six faces as quads wound counter-clockwise from outside; sets no colour or transform.
void DesenhaCubo();
