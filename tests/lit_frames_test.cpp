// Real frames in each lighting mode, compared pixel by pixel with what the fixed-function
// lighting equation gives for the state that the run of modes leaves, and the looks that each
// mode is meant to have checked on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/camera.h"
#include "app/frame.h"
#include "support/scene_model.h"
#include "support/test_window.h"

namespace {

const int A = ModoAmbiente, D = ModoDifuso, E = ModoEspecular;

struct Step {
    int mode, flag, frames;  // this many frames in this mode, with LuzAmbEhMax at flag
};

struct LitCase {
    std::string name;
    std::vector<Step> steps;
};
void PrintTo(const LitCase &c, std::ostream *os) { *os << c.name; }

bool SpecularRan(const std::vector<Step> &steps) {
    return std::any_of(steps.begin(), steps.end(),
                       [](const Step &s) { return s.mode == E && s.frames > 0; });
}

bool IsBlack(const Rgb &c) { return c == Rgb{0, 0, 0}; }

class LitFrames : public ::testing::TestWithParam<LitCase> {
  protected:
    void SetUp() override {
        OpenTestWindow(scene::kWidth, scene::kHeight);
        init();
        reshape(scene::kWidth, scene::kHeight);

        const LitCase &c = GetParam();
        int frames = 0;
        for (const Step &s : c.steps) {
            ModoDeIluminacao = s.mode;
            LuzAmbEhMax = s.flag;
            for (int i = 0; i < s.frames; ++i) display();
            frames += s.frames;
        }
        frame_ = CaptureTestWindow();
        last_ = c.steps.back();
        angle_ = frames - 1;  // the last frame is drawn before the angle grows

        static const char *const modes[] = {"ambient", "diffuse", "specular"};
        std::ostringstream what;
        what << c.name << " (" << modes[last_.mode] << " mode, LuzAmbEhMax " << last_.flag
             << ", angle " << angle_ << ")";
        what_ = what.str();

        model_ = Model(SpecularRan(c.steps));
        interior_ = Interior(model_);
    }

    std::vector<ModelPixel> Model(bool specular_ran) const {
        return SceneModel(angle_, SetupFor(last_.mode, last_.flag, specular_ran));
    }

    const Rgb &FrameAt(size_t i) const { return frame_.pixels[i]; }
    void ExpectTheEquationsColours();
    void ExpectTheModesLook();

    Image frame_;
    Step last_{};
    int angle_ = 0;
    std::string what_;
    std::vector<ModelPixel> model_;
    std::vector<char> interior_;
};

// Every pixel away from the edges, against the equation's colour for it.
void LitFrames::ExpectTheEquationsColours() {
    const Comparison c = Compare(frame_, model_, interior_);
    for (const std::string &failure : c.failures) ADD_FAILURE() << what_ << ", " << failure;
    // Both cubes fill a good part of the window: a comparison of the background alone proves
    // nothing.
    EXPECT_GT(c.lit, 15000) << what_;
    RecordProperty("largest_difference_rgb", std::to_string(c.largest[0]) + " " +
                                                 std::to_string(c.largest[1]) + " " +
                                                 std::to_string(c.largest[2]));
}

// The looks the modes are meant to have, checked on the whole frame, edges included.
void LitFrames::ExpectTheModesLook() {
    std::vector<Rgb> cube_pixels;
    for (const Rgb &c : frame_.pixels) {
        if (!IsBlack(c)) cube_pixels.push_back(c);
    }

    if (last_.mode == A) {
        // Lighting off: the flat current colour, whatever the lit modes and the flag left.
        const Rgb base = To8Bits(scene::kCubeColour);
        for (const Rgb &c : cube_pixels) {
            ASSERT_LE(Largest(Difference(c, base)), 1)
                << what_ << ": a pixel is " << ToString(c) << ", not the flat " << ToString(base);
        }
        return;
    }

    // The material has no blue, so blue comes from the specular term alone.
    const int max_blue =
        std::max_element(cube_pixels.begin(), cube_pixels.end(), [](const Rgb &a, const Rgb &b) {
            return a.b < b.b;
        })->b;
    if (last_.mode == D) {
        EXPECT_EQ(max_blue, 0) << what_ << ": a highlight in the diffuse mode";
    } else {
        int predicted = 0;
        for (const ModelPixel &m : model_) predicted = std::max(predicted, To8Bits(m.colour).b);
        EXPECT_NEAR(max_blue, predicted, kTolerance) << what_ << ": the brightest highlight";
        // Plain to see, and broad: shininess 11 spreads it over a good part of the cubes.
        EXPECT_GE(max_blue, 51) << what_ << ": no highlight in the specular mode";
        const long highlit = std::count_if(cube_pixels.begin(), cube_pixels.end(),
                                           [&](const Rgb &c) { return 2 * c.b >= max_blue; });
        EXPECT_GE(10 * highlit, static_cast<long>(cube_pixels.size()))
            << what_ << ": the highlight covers only " << highlit << " of " << cube_pixels.size()
            << " pixels";
    }

    if (last_.flag != 0) {
        // The white ambient alone gives red 1.0: saturated everywhere, facing a light or not,
        // and the diffuse term still shows in green.
        int least_green = 255, most_green = 0;
        for (const Rgb &c : cube_pixels) {
            ASSERT_EQ(c.r, 255) << what_ << ": a pixel is " << ToString(c);
            least_green = std::min(least_green, c.g);
            most_green = std::max(most_green, c.g);
        }
        EXPECT_GE(most_green - least_green, 20) << what_ << ": green shows no shading";
    }

    if (last_.mode == D) {
        // Which modes ran before shows only through the global ambient, whose green and blue
        // barely differ between the default and the dim colour: the other history would change
        // red alone, by 6/255, and nothing where red is saturated.
        const std::vector<ModelPixel> other = Model(!SpecularRan(GetParam().steps));
        const bool saturated = last_.flag != 0;
        for (size_t i = 0; i < model_.size(); ++i) {
            if (!interior_[i] || model_[i].cube < 0) continue;
            const std::array<int, 3> d = Difference(FrameAt(i), To8Bits(other[i].colour));
            const bool red_apart = d[0] > kTolerance;
            ASSERT_TRUE(d[1] <= kTolerance && d[2] <= kTolerance && red_apart != saturated)
                << what_ << ", " << PartName(model_[i]) << " at (" << i % scene::kWidth << ", "
                << i / scene::kWidth << "): frame " << ToString(FrameAt(i))
                << ", the other history " << ToString(To8Bits(other[i].colour))
                << (saturated ? ", which should look the same" : ", which should differ in red");
        }
    }
}

TEST_P(LitFrames, ShowWhatTheLightingEquationGives) {
    ASSERT_EQ(frame_.width, scene::kWidth);
    ASSERT_EQ(frame_.height, scene::kHeight);
    ExpectTheEquationsColours();
    ExpectTheModesLook();
}

// The last frames fall at 30, 120, 210 and 300 degrees: each shows two of the four side faces,
// so each lit mode sees every side face at two of them, and the farther cube's bottom. The eye
// is level with the nearer cube and below the farther one, so no top face ever shows.
INSTANTIATE_TEST_SUITE_P(
    , LitFrames,
    ::testing::Values(LitCase{"AmbientAfterSpecularWithTheWhiteFlag", {{E, 0, 1}, {A, 1, 30}}},
                      LitCase{"DiffuseFirst", {{A, 0, 1}, {D, 0, 30}}},
                      LitCase{"DiffuseFirstWhiteAmbient", {{A, 0, 1}, {D, 0, 20}, {D, 1, 100}}},
                      LitCase{"DiffuseAfterSpecular", {{E, 0, 1}, {D, 0, 210}}},
                      LitCase{"DiffuseAfterSpecularWhiteAmbient", {{E, 1, 1}, {D, 1, 300}}},
                      LitCase{"Specular", {{A, 0, 1}, {E, 0, 30}}},
                      LitCase{"SpecularWhiteAmbient", {{E, 0, 20}, {E, 1, 101}}},
                      LitCase{"SpecularAfterDiffuse", {{D, 0, 100}, {E, 0, 111}}},
                      LitCase{"SpecularWhiteAmbientAfterDiffuse", {{D, 1, 100}, {E, 1, 201}}}),
    [](const ::testing::TestParamInfo<LitCase> &info) { return info.param.name; });

}  // namespace
