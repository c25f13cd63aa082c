// The real program's frames, captured from its window after real key presses, against the
// lighting model at the angle that fits each best: whatever main does to the window and to the
// rendering state shows here, which the frames drawn in the tests' own window cannot show.
//
// A capture holds one whole frame: llvmpipe shows a frame with one MIT-SHM put of the whole
// image, then waits for the server before it draws the next into the same memory, and the
// server handles the put and the capture one after the other.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/program.h"
#include "support/scene_model.h"
#include "support/x_server_test.h"

namespace {

// The cubes turn a whole degree a frame. A quarter turn brings back a cube's outline and the
// colours of its corners, but not the diagonal each face is cut along into triangles, which
// shades the faces a little differently: the search finds the angle within a quarter turn on a
// coarse grid of pixels, then tells apart the four turns of the few best on a finer one.
const int kQuarterTurn = 90;
const int kTurns = 4;
const int kCoarseStride = 5, kFineStride = 2;
const int kCandidates = 3;

struct LookCase {
    std::string name;
    std::vector<std::vector<KeySym>> presses;  // each group once the one before has shown
    int mode, flag;                            // ModoDeIluminacao and LuzAmbEhMax then
    bool specular_ran;
};
void PrintTo(const LookCase &c, std::ostream *os) { *os << c.name; }

// How far a frame is from a model sampled with the stride, silhouettes included.
long Distance(const Image &frame, const std::vector<ModelPixel> &model, int stride) {
    long distance = 0;
    size_t i = 0;
    for (int y = 0; y < frame.height; y += stride) {
        for (int x = 0; x < frame.width; x += stride) {
            distance += Largest(Difference(frame.at(x, y), To8Bits(model[i++].colour)));
        }
    }
    return distance;
}

int BestAngle(const Image &frame, const LightingSetup &setup) {
    std::vector<std::pair<long, int>> coarse;
    for (int angle = 0; angle < kQuarterTurn; ++angle) {
        const long d = Distance(frame, SceneModel(angle, setup, kCoarseStride), kCoarseStride);
        coarse.emplace_back(d, angle);
    }
    std::partial_sort(coarse.begin(), coarse.begin() + kCandidates, coarse.end());
    std::pair<long, int> best = {-1, 0};
    for (int k = 0; k < kCandidates; ++k) {
        for (int turn = 0; turn < kTurns; ++turn) {
            const int angle = coarse[k].second + turn * kQuarterTurn;
            const long d = Distance(frame, SceneModel(angle, setup, kFineStride), kFineStride);
            if (best.first < 0 || d < best.first) best = {d, angle};
        }
    }
    return best.second;
}

class ProgramFrames : public XServerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ProgramFrames, ShowWhatTheLightingEquationGives) {
    const LookCase &c = GetParam();
    Program program;
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Focus(display_, window));
    Image frame = CaptureLaterFrame(display_, window);
    for (const std::vector<KeySym> &keys : c.presses) {
        PressKeys(display_, keys);
        frame = CaptureLaterFrame(display_, window);
    }
    ASSERT_EQ(frame.width, scene::kWidth);
    ASSERT_EQ(frame.height, scene::kHeight);

    const LightingSetup setup = SetupFor(c.mode, c.flag, c.specular_ran);
    const int angle = BestAngle(frame, setup);
    const std::vector<ModelPixel> model = SceneModel(angle, setup);
    const Comparison result = Compare(frame, model, Interior(model));
    const std::string what = c.name + ", angle " + std::to_string(angle) + " found";
    for (const std::string &failure : result.failures) ADD_FAILURE() << what << ", " << failure;
    EXPECT_GT(result.lit, 15000) << what << ": too little of the cubes to judge";
    RecordProperty("angle", std::to_string(angle));
    RecordProperty("largest_difference_rgb", std::to_string(result.largest[0]) + " " +
                                                 std::to_string(result.largest[1]) + " " +
                                                 std::to_string(result.largest[2]));
    EXPECT_TRUE(program.Running()) << "stderr: " << program.Stderr();
}

const int A = ModoAmbiente, D = ModoDifuso, E = ModoEspecular;

INSTANTIATE_TEST_SUITE_P(
    , ProgramFrames,
    ::testing::Values(LookCase{"Flat", {}, A, 0, false}, LookCase{"Diffuse", {{XK_d}}, D, 0, false},
                      LookCase{"DiffuseWhiteAmbient", {{XK_d, XK_1}}, D, 1, false},
                      LookCase{"Specular", {{XK_e}}, E, 0, true},
                      LookCase{"SpecularWhiteAmbient", {{XK_e, XK_1}}, E, 1, true},
                      // The global ambient that the specular mode set stays dim.
                      LookCase{"DiffuseAfterSpecular", {{XK_e}, {XK_d}}, D, 0, true}),
    [](const ::testing::TestParamInfo<LookCase> &info) { return info.param.name; });

}  // namespace
