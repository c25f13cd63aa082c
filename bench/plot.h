// The frame's time against the window's pixel count, for the program in each mode and for the
// floor: a data file and a PNG made from it with gnuplot.
#pragma once

#include <string>
#include <vector>

#include "figures.h"
#include "summary.h"

// Writes the figures of the sizes measured to PNG_PATH with ".png" replaced by ".dat", and
// draws them into png_path. Throws with gnuplot's own words if it fails.
void Plot(const Figures &figures, const std::vector<SizeRun> &runs, const std::string &png_path);
