#include "support/look.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

const long kSilhouettes = 5000;  // far fewer lit pixels than the two cubes cover
const long kSomePixels = 100;
const int kHighlightBlue = 10;
const size_t kShaded = 10;  // distinct colours: a flat silhouette has one

// Where the scene lies in any window whose viewport and aspect ratio follow it: the 90-degree
// vertical field of view puts a point (x, y, z) at x / -z and y / -z half heights right of and
// above the centre. As the cubes turn, the extreme corners range over these bounds: the far
// cube's top (y = 3, nearest z from -7 to -6.59) and left side, the near cube's bottom (y = -1,
// nearest z from -4 to -3.59) and right side.
const double kTopMin = 3 / 7.0, kTopMax = 0.4555;
const double kBottomMin = -0.2789, kBottomMax = -1 / 4.0;
const double kLeftMin = -0.3101, kLeftMax = -0.2541;
const double kRightMin = 0.4168, kRightMax = 0.5186;
const double kPixelGrid = 0.01;  // 2.5 pixels of a 500-pixel window

bool Within(double value, double low, double high) {
    return value > low - kPixelGrid && value < high + kPixelGrid;
}

}  // namespace

bool IsBase(const Rgb &c) {
    return std::abs(c.r - 127.5) < 1 && std::abs(c.g - 76.5) < 1 && c.b == 0;
}

std::string ToString(const Look &l) {
    std::ostringstream s;
    s << l.width << "x" << l.height << ": " << l.lit << " lit, " << l.off_base
      << " not the base colour, blue up to " << l.max_blue << ", " << l.unsaturated_red
      << " with red below 255, " << l.shades << " shades, extent top " << l.top << " bottom "
      << l.bottom << " left " << l.left << " right " << l.right;
    return s.str();
}

Look LookAt(const Image &frame) {
    Look l;
    l.width = frame.width;
    l.height = frame.height;
    std::set<int> shades;
    int top = frame.height, bottom = -1, left = frame.width, right = -1;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Rgb &c = frame.at(x, y);
            if (c == Rgb{0, 0, 0}) continue;
            ++l.lit;
            l.off_base += !IsBase(c);
            l.max_blue = std::max(l.max_blue, c.b);
            l.unsaturated_red += c.r < 255;
            shades.insert(c.r << 16 | c.g << 8 | c.b);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
            left = std::min(left, x);
            right = std::max(right, x + 1);
        }
    }
    l.shades = shades.size();
    const double half_width = frame.width / 2.0, half_height = frame.height / 2.0;
    l.top = (half_height - top) / half_height;
    l.bottom = (half_height - bottom) / half_height;
    l.left = (left - half_width) / half_height;
    l.right = (right - half_width) / half_height;
    return l;
}

::testing::AssertionResult Shows(const Look &l, Shown what) {
    const bool white = what == Shown::kDiffuseWhite || what == Shown::kSpecularWhite;
    const bool specular = what == Shown::kSpecular || what == Shown::kSpecularWhite;
    bool ok = l.lit > kSilhouettes;
    if (what == Shown::kFlat) {
        ok = ok && l.off_base == 0;
    } else {
        ok = ok && l.shades > kShaded;
        // The white ambient alone brings red to 1.0 on every lit face; the dim one leaves the
        // faces turned from the lights well below it.
        ok = ok && (white ? l.unsaturated_red == 0 : l.unsaturated_red > kSomePixels);
        ok = ok && (specular ? l.max_blue > kHighlightBlue : l.max_blue == 0);
    }
    if (ok) return ::testing::AssertionSuccess();
    const char *names[] = {"flat colour", "diffuse shading", "specular highlights",
                           "diffuse with white ambient", "specular with white ambient"};
    return ::testing::AssertionFailure()
           << "expected " << names[static_cast<int>(what)] << ", the frame has " << ToString(l);
}

::testing::AssertionResult FillsTheWindow(const Look &l) {
    if (Within(l.top, kTopMin, kTopMax) && Within(l.bottom, kBottomMin, kBottomMax) &&
        Within(l.left, kLeftMin, kLeftMax) && Within(l.right, kRightMin, kRightMax)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the scene is not laid out on the whole window: " << ToString(l);
}
