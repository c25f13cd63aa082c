// What a frame of the program shows, in the terms that the lighting modes differ by, and where
// the scene lies in it: for the tests that drive the real program, whose cubes spin a degree a
// frame, so that they judge these properties, never exact pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/image.h"

struct Look {
    int width = 0, height = 0;
    long lit = 0;              // pixels that are not the black background
    long off_base = 0;         // lit pixels off the flat base colour, 8-bit (127.5, 76.5, 0)
    int max_blue = 0;          // the cubes have no blue: only a specular highlight brings it
    long unsaturated_red = 0;  // lit pixels whose red is below 255
    size_t shades = 0;         // distinct lit colours
    // The picture's extent from the window's centre, in half window heights, up and right.
    double top = 0, bottom = 0, left = 0, right = 0;
};
std::string ToString(const Look &l);
Look LookAt(const Image &frame);

// Whether a pixel is the cubes' flat base colour, (0.5, 0.3, 0.0), which in 8 bits is
// (127.5, 76.5, 0): either rounding of the halves is right.
bool IsBase(const Rgb &c);

// What a mode shows: flat silhouettes, or shading, with highlights or not, with the white ambient
// or the dim one.
enum class Shown { kFlat, kDiffuse, kSpecular, kDiffuseWhite, kSpecularWhite };
::testing::AssertionResult Shows(const Look &l, Shown what);

// Whether the scene is laid out on the whole window, as the camera lays it out on any window
// whose viewport and aspect ratio follow the window's.
::testing::AssertionResult FillsTheWindow(const Look &l);
