// The first frames as the window shows them: flat silhouettes, where they belong, spinning.

#include "app/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/camera.h"
#include "platform/gl.h"
#include "support/look.h"
#include "support/test_window.h"

namespace {

const Rgb kBlack = {0, 0, 0};

struct Blob {
    long count = 0;
    double cx = 0, cy = 0;  // centroid in window pixels, y down
    double depth = 0;       // mean window depth
};

// The window's depth buffer, top row first like the captured image. Swapping shows the colour
// buffer only, so the depth of the last frame is still there.
std::vector<float> ReadDepth(int width, int height) {
    std::vector<float> bottom_up(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, bottom_up.data());
    std::vector<float> depth(bottom_up.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(&bottom_up[static_cast<size_t>(height - 1 - y) * width], width,
                    &depth[static_cast<size_t>(y) * width]);
    }
    return depth;
}

// The regions of coloured pixels whose depth is continuous, largest first. At angle 0 the two
// silhouettes touch on screen, but the cubes lie three units apart in depth.
std::vector<Blob> Blobs(const Image &image, const std::vector<float> &depth) {
    const float kJump = 2e-4f;  // far more than within a face, far less than between cubes
    std::vector<int> label(image.pixels.size(), -1);
    std::vector<Blob> blobs;
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(image.pixels.size()); ++start) {
        if (label[start] != -1 || image.pixels[start] == kBlack) continue;
        Blob blob;
        const int id = static_cast<int>(blobs.size());
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % image.width, y = i / image.width;
            ++blob.count;
            blob.cx += x;
            blob.cy += y;
            blob.depth += depth[i];
            const int neighbours[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            // cppcheck-suppress constVariable ; n already is a reference to a const array
            for (const auto &n : neighbours) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= image.width || n[1] >= image.height) continue;
                const int j = n[1] * image.width + n[0];
                if (label[j] == -1 && image.pixels[j] != kBlack &&
                    std::abs(depth[j] - depth[i]) < kJump) {
                    label[j] = id;
                    stack.push_back(j);
                }
            }
        }
        const auto pixels = static_cast<double>(blob.count);
        blob.cx /= pixels;
        blob.cy /= pixels;
        blob.depth /= pixels;
        blobs.push_back(blob);
    }
    std::sort(blobs.begin(), blobs.end(),
              [](const Blob &a, const Blob &b) { return a.count > b.count; });
    return blobs;
}

class FirstFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        OpenTestWindow();
        init();
        reshape(700, 500);
    }
};

TEST_F(FirstFrames, ShowTwoFlatSilhouettesOfTheBaseColourOnBlack) {
    display();
    const Image frame = CaptureTestWindow();
    ASSERT_EQ(frame.width, 700);
    ASSERT_EQ(frame.height, 500);

    long coloured = 0;
    for (const Rgb &c : frame.pixels) {
        if (c == kBlack) continue;
        ASSERT_TRUE(IsBase(c)) << "a pixel is " << ToString(c) << ", neither black nor the base";
        ++coloured;
    }
    EXPECT_GT(coloured, 5000);

    const std::vector<Blob> blobs = Blobs(frame, ReadDepth(frame.width, frame.height));
    ASSERT_EQ(blobs.size(), 2u);
    const Blob &nearer = blobs[0], &farther = blobs[1];
    EXPECT_LT(nearer.depth, farther.depth) << "the bigger silhouette is the nearer cube";
    EXPECT_GT(nearer.cx, farther.cx) << "the nearer cube is to the right";
    EXPECT_GT(nearer.cy, farther.cy) << "the nearer cube is lower";
    // Square on at angle 0: the nearer cube's front face, 2 wide at depth 4, spans
    // 2 / 4 / 1.4 of half the width, so about 125 x 125 pixels around (412, 250).
    EXPECT_NEAR(nearer.cx, 412.5, 3);
    EXPECT_NEAR(nearer.cy, 250, 3);
    EXPECT_NEAR(nearer.count, 125 * 125, 700);
}

TEST_F(FirstFrames, EachFrameTurnsTheCubes) {
    display();
    const Image first = CaptureTestWindow();
    display();
    const Image second = CaptureTestWindow();
    display();
    const Image third = CaptureTestWindow();
    EXPECT_NE(first.pixels, second.pixels);
    EXPECT_NE(second.pixels, third.pixels);
    // A turn of one degree moves only the silhouettes' edges.
    long changed = 0;
    for (size_t i = 0; i < first.pixels.size(); ++i) changed += first.pixels[i] != second.pixels[i];
    EXPECT_LT(changed, 3000);
}

TEST_F(FirstFrames, AfterAFullTurnTheCubesLookAsAtTheStart) {
    display();
    const Image start = CaptureTestWindow();
    for (int frame = 1; frame < 360; ++frame) display();
    display();  // drawn at 360 degrees
    EXPECT_EQ(CaptureTestWindow().pixels, start.pixels);
}

}  // namespace
