#include "support/scene_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/app_state.h"

using namespace scene;

namespace {

// llvmpipe cuts each quad v0 v1 v2 v3 into v0 v1 v2 and v0 v2 v3; the other cut puts the
// specular frames up to 12/255 off.
const Diagonal kQuadSplit = Diagonal::k0To2;

std::string CubeName(int cube) { return cube == 0 ? "nearer cube" : "farther cube"; }

}  // namespace

LightingSetup SetupFor(int mode, int flag, bool specular_ran) {
    LightingSetup setup;
    setup.lighting = mode != ModoAmbiente;
    setup.global_ambient = specular_ran ? kDimAmbient : kDefaultGlobalAmbient;
    setup.material_specular = specular_ran ? kMaterialSpecular : kDefaultMaterialSpecular;
    setup.shininess = mode == ModoEspecular ? kSpecularShininess : kDiffuseShininess;
    const Colour ambient = flag != 0 ? kFullAmbient : kDimAmbient;
    for (const LightNumbers &light : kLights) {
        const Colour specular = mode == ModoEspecular ? light.specular : kNoSpecular;
        setup.lights.push_back({ambient, light.diffuse, specular, light.position});
    }
    return setup;
}

std::vector<ModelPixel> SceneModel(double angle_degrees, const LightingSetup &setup, int stride) {
    // The order fixes the cube numbers: 0 is the nearer cube, as CubeName expects.
    const std::vector<CubeInstance> cubes = {{kNearCubeCentre, angle_degrees},
                                             {kFarCubeCentre, angle_degrees}};
    return ModelFrame(kCamera, cubes, kCubeColour, setup, kQuadSplit, stride);
}

Rgb To8Bits(const Colour &c) {
    // Rounds to the nearest value, halves away from zero: 0.5 gives 127.5 and so 128.
    auto q = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    return {q(c.r), q(c.g), q(c.b)};
}

std::array<int, 3> Difference(const Rgb &a, const Rgb &b) {
    return {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)};
}

int Largest(const std::array<int, 3> &d) { return std::max({d[0], d[1], d[2]}); }

std::string PartName(const ModelPixel &m) {
    return m.cube < 0 ? "background" : CubeName(m.cube) + " " + FaceName(m.face) + " face";
}

// Finds the 5 x 5 test in two passes of five pixels each, instead of 25 comparisons a pixel. The
// model must hold kWidth * kHeight entries.
std::vector<char> Interior(const std::vector<ModelPixel> &model) {
    const int kReach = 2;
    std::vector<int> parts(model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        parts[i] = model[i].cube * kFaceCount + model[i].face;
    }
    // First along each row, then down each column of the rows' answers.
    std::vector<char> across(model.size(), 0), inside(model.size(), 0);
    const int *part = parts.data();
    for (int i = kReach; i < kWidth * kHeight - kReach; ++i) {
        const int x = i % kWidth;
        // Near the left and right edges the neighbours in memory belong to another row, so these
        // pixels stay 0.
        if (x < kReach || x >= kWidth - kReach) continue;
        bool same = true;
        for (int d = -kReach; d <= kReach; ++d) same = same && part[i + d] == part[i];
        across[i] = same ? 1 : 0;
    }
    // The top and bottom two rows are left out, which keeps j inside the arrays.
    for (int i = kReach * kWidth; i < (kHeight - kReach) * kWidth; ++i) {
        bool same = true;
        for (int d = -kReach; d <= kReach; ++d) {
            const int j = i + d * kWidth;
            // Both tests are needed: across says that a row's five pixels agree among themselves,
            // and the parts that this row agrees with the centre.
            same = same && across[j] != 0 && part[j] == part[i];
        }
        inside[i] = same ? 1 : 0;
    }
    return inside;
}

Comparison Compare(const Image &frame, const std::vector<ModelPixel> &model,
                   const std::vector<char> &interior) {
    struct Part {
        long compared = 0, off = 0;
        // Below any real difference, so the first pixel compared is recorded even if it matches
        // exactly.
        int worst = -1;
        size_t worst_at = 0;
    };
    // One slot for each face of the two cubes, and the last for the background.
    std::array<Part, 2 * kFaceCount + 1> parts{};
    Comparison result;
    for (size_t i = 0; i < model.size(); ++i) {
        if (!interior[i]) continue;
        const ModelPixel &m = model[i];
        // With six faces, face 2 of the farther cube, number 1, goes to slot 8 and the background
        // to slot 12.
        Part &part = parts[m.cube < 0 ? 2 * kFaceCount : m.cube * kFaceCount + m.face];
        const std::array<int, 3> d = Difference(frame.pixels[i], To8Bits(m.colour));
        for (int k = 0; k < 3; ++k) result.largest[k] = std::max(result.largest[k], d[k]);
        ++part.compared;
        result.lit += m.cube >= 0;
        part.off += Largest(d) > kTolerance;
        // Ties keep the earliest pixel.
        if (Largest(d) > part.worst) {
            part.worst = Largest(d);
            part.worst_at = i;
        }
    }
    for (const Part &part : parts) {
        if (part.off == 0) continue;
        // A part with a pixel off has been compared, so worst_at is one of its own pixels. Index
        // 1405 in rows of 700 is reported as (5, 2).
        const size_t i = part.worst_at;
        result.failures.push_back(PartName(model[i]) + ": " + std::to_string(part.off) + " of " +
                                  std::to_string(part.compared) + " pixels differ by more than " +
                                  std::to_string(kTolerance) + "/255; worst at (" +
                                  std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) +
                                  "): frame " + ToString(frame.pixels[i]) + ", equation " +
                                  ToString(To8Bits(model[i].colour)));
    }
    return result;
}
