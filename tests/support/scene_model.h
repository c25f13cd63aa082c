// The program's scene as it should look (its numbers in support/scene_numbers.h, read from the
// program's own): the lighting state that a run of modes leaves, and a frame judged against the
// lighting model part by part, away from the edges.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/lighting_model.h"
#include "support/scene_numbers.h"

// Of the order of piglit's tolerance; Mesa and the model agree within 1.
const int kTolerance = 3;

// The lighting state of a frame drawn in a mode (ModoDeIluminacao) with LuzAmbEhMax at flag. A
// lit mode sets its lights afresh each frame; the global ambient and the material's specular
// colour change only in the specular mode and stay changed, so they depend on whether it has
// drawn a frame before.
LightingSetup SetupFor(int mode, int flag, bool specular_ran);

// The model of a frame with both cubes turned by the angle (see ModelFrame for the stride).
std::vector<ModelPixel> SceneModel(double angle_degrees, const LightingSetup &setup,
                                   int stride = 1);

Rgb To8Bits(const Colour &c);
std::array<int, 3> Difference(const Rgb &a, const Rgb &b);  // per channel
int Largest(const std::array<int, 3> &d);
std::string PartName(const ModelPixel &m);  // "nearer cube top (+y) face", "background"

// Pixels whose 5 x 5 neighbourhood lies all on one face (or all on the background), so that
// neither the rasterizer's edge rules nor a fraction of a pixel decide their colour.
std::vector<char> Interior(const std::vector<ModelPixel> &model);

// A frame against the model at every interior pixel.
struct Comparison {
    long lit = 0;                            // pixels of the cubes compared
    std::array<int, 3> largest = {0, 0, 0};  // the largest difference in each channel
    // For each part (a face of a cube, or the background) with pixels more than kTolerance off:
    // which part, how many pixels, and the worst one with both colours.
    std::vector<std::string> failures;
};
Comparison Compare(const Image &frame, const std::vector<ModelPixel> &model,
                   const std::vector<char> &interior);
