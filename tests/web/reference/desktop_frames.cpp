// The desktop build's frame after a run of key presses and frames, for the web tests to compare
// the browser's frame with; and which cube face each pixel shows and which pixels the cubes'
// outline crosses, so that they can leave out the pixels near the edges.
//   desktop_frames FRAME.ppm PARTS.pgm [size=WIDTHxHEIGHT] STEP...
// The window is 700 x 500 unless a size is given: the window at that size from the start, as a
// window that the user has resized before the first frame. Each STEP is key=K, the character K
// given to the program's key callback, or a number of frames to draw. The last frame drawn is
// captured through X, on the display DISPLAY names (a screen at least as large as the window).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "support/lighting_model.h"
#include "support/scene_numbers.h"
#include "support/test_window.h"

namespace {

using scene::kFieldOfViewDegrees;
using scene::kHeight;
using scene::kWidth;
const long kMaximumSize = 16384;  // pixels a side, far over any screen's

// The cubes as the program places them, both turned by the angle.
std::vector<CubeInstance> Cubes(double angle) {
    return {{scene::kNearCubeCentre, angle}, {scene::kFarCubeCentre, angle}};
}

// Each pixel sampled at 3 x 3 points: the middle one is the pixel's centre, and the pixel is on
// the cubes' outline when the points do not all fall on one cube or all on the background. Each
// cube's outline, then, the nearer one's over the farther one's too: where the two meet, the
// rasterizers may leave a pixel between them to neither, one each its own way.
const int kSamples = 3;

// The camera that reshape sets for a window of that size.
Camera CameraFor(int width, int height) {
    return {kFieldOfViewDegrees, static_cast<double>(width) / height, width, height};
}

std::vector<char> Outline(const Camera &camera, double angle) {
    const Camera fine = {camera.fovy_degrees, camera.aspect, kSamples * camera.width,
                         kSamples * camera.height};
    const std::vector<ModelPixel> model = ModelFrame(fine, Cubes(angle), {}, {}, Diagonal::k0To2);
    std::vector<char> outline(static_cast<size_t>(camera.width) * camera.height, 0);
    for (int y = 0; y < camera.height; ++y) {
        for (int x = 0; x < camera.width; ++x) {
            int on_cubes = 0;
            bool two_cubes = false;
            const size_t centre = static_cast<size_t>(kSamples * y + 1) * fine.width +
                                  static_cast<size_t>(kSamples * x + 1);
            for (int dy = 0; dy < kSamples; ++dy) {
                for (int dx = 0; dx < kSamples; ++dx) {
                    const size_t i = static_cast<size_t>(kSamples * y + dy) * fine.width +
                                     static_cast<size_t>(kSamples * x + dx);
                    on_cubes += model[i].cube >= 0;
                    two_cubes = two_cubes || (model[i].cube >= 0 && model[centre].cube >= 0 &&
                                              model[i].cube != model[centre].cube);
                }
            }
            const bool crossed = (on_cubes != 0 && on_cubes != kSamples * kSamples) || two_cubes;
            outline[static_cast<size_t>(y) * camera.width + x] = crossed ? 1 : 0;
        }
    }
    return outline;
}

// One byte a pixel: 0 for the background, else 1 + cube * faces + face; plus 128 on the outline.
void SaveParts(const Camera &camera, double angle, const std::string &path) {
    const std::vector<ModelPixel> model = ModelFrame(camera, Cubes(angle), {}, {}, Diagonal::k0To2);
    const std::vector<char> outline = Outline(camera, angle);
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << camera.width << " " << camera.height << "\n255\n";
    for (size_t i = 0; i < model.size(); ++i) {
        const int part = model[i].cube < 0 ? 0 : 1 + model[i].cube * kFaceCount + model[i].face;
        out.put(static_cast<char>(part | (outline[i] != 0 ? 128 : 0)));
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

int Run(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: desktop_frames FRAME.ppm PARTS.pgm [size=WxH] STEP...\n");
        return 2;
    }
    int first = 3, width = kWidth, height = kHeight;
    const std::string size = "size=";
    if (std::string(argv[first]).compare(0, size.size(), size) == 0) {
        // size=WxH: two whole numbers over 0, and nothing else.
        char *end = nullptr;
        const long w = std::strtol(argv[first] + size.size(), &end, 10);
        const long h = *end == 'x' ? std::strtol(end + 1, &end, 10) : 0;
        if (*end != '\0' || w <= 0 || h <= 0 || w > kMaximumSize || h > kMaximumSize) {
            std::fprintf(stderr, "desktop_frames: not a window size: %s\n", argv[first]);
            return 2;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        ++first;
    }
    OpenTestWindow(width, height);
    init();
    reshape(width, height);
    int frames = 0;
    for (int i = first; i < argc; ++i) {
        const std::string step = argv[i];
        const std::string key = "key=";
        if (step.size() == key.size() + 1 && step.compare(0, key.size(), key) == 0) {
            keyboard(static_cast<unsigned char>(step.back()), 0, 0);
        } else if (!step.empty() && step.find_first_not_of("0123456789") == std::string::npos) {
            const int n = std::stoi(step);
            for (int f = 0; f < n; ++f) display();
            frames += n;
        } else {
            std::fprintf(stderr, "desktop_frames: not a key or a number of frames: %s\n", argv[i]);
            return 2;
        }
    }
    if (frames == 0) {
        std::fprintf(stderr, "desktop_frames: no frame drawn\n");
        return 2;
    }
    SavePpm(CaptureTestWindow(), argv[1]);
    // The last frame is drawn before the angle grows.
    const double angle = frames - 1;
    SaveParts(CameraFor(width, height), angle, argv[2]);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "desktop_frames: %s\n", e.what());
        return 1;
    }
}
