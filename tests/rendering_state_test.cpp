// The rendering state that init and the lighting modes leave, read back from a real context.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/camera.h"
#include "app/frame.h"
#include "platform/gl.h"
#include "support/scene_numbers.h"
#include "support/test_window.h"

namespace {

using Vec4 = std::array<float, 4>;
using ::testing::FloatEq;
using ::testing::Pointwise;

// Writes through a bare pointer, so it is only for names with at most four values; a matrix name
// would write sixteen and overrun the array. A name with fewer, such as GL_DEPTH_CLEAR_VALUE with
// one, leaves the remaining elements at zero.
Vec4 GetFloats(GLenum name) {
    Vec4 v{};
    glGetFloatv(name, v.data());
    return v;
}
// GL_POSITION comes back in eye coordinates, already multiplied by the modelview matrix that was
// current when the light was placed, not as the numbers passed in.
Vec4 GetLight(GLenum light, GLenum name) {
    Vec4 v{};
    glGetLightfv(light, name, v.data());
    return v;
}
// Reads the front material alone. That is the face colour tracking is set to
// (GL_COLOR_MATERIAL_FACE below), and back faces are culled.
Vec4 GetMaterial(GLenum name) {
    Vec4 v{};
    glGetMaterialfv(GL_FRONT, name, v.data());
    return v;
}
// Has room for one value only, so a name with several, such as GL_VIEWPORT, must not be passed.
GLint GetInt(GLenum name) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// The scene's numbers (support/scene_numbers.h) as OpenGL hands them back: RGBA colours, and
// positional lights' positions with w = 1.
Vec4 Rgba(const Colour &c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f};
}
Vec4 Positional(const Vec3 &p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1.0f};
}

const Vec4 kDim = Rgba(scene::kDimAmbient);
const Vec4 kFull = Rgba(scene::kFullAmbient);
const Vec4 kNoSpecular = Rgba(scene::kNoSpecular);
const Vec4 kMaterialSpecular = Rgba(scene::kMaterialSpecular);
const Vec4 kCubeColour = Rgba(scene::kCubeColour);
const Vec4 kBackground = Rgba(scene::kBackground);
const float kDiffuseShininess = static_cast<float>(scene::kDiffuseShininess);
const float kSpecularShininess = static_cast<float>(scene::kSpecularShininess);
// Each light's.
const Vec4 kLightDiffuse[] = {Rgba(scene::kLights[0].diffuse), Rgba(scene::kLights[1].diffuse)};
const Vec4 kLightSpecular[] = {Rgba(scene::kLights[0].specular), Rgba(scene::kLights[1].specular)};
const Vec4 kLightPosition[] = {Positional(scene::kLights[0].position),
                               Positional(scene::kLights[1].position)};
// OpenGL's own, before any mode has set them.
const Vec4 kDefaultGlobalAmbient = Rgba(scene::kDefaultGlobalAmbient);
const Vec4 kDefaultMaterialSpecular = Rgba(scene::kDefaultMaterialSpecular);
const Vec4 kDefaultLight0Diffuse = {1, 1, 1, 1}, kDefaultLight1Diffuse = {0, 0, 0, 1};

// All the lighting state a mode can touch, as the frame leaves it.
struct LightingState {
    bool lighting, colour_material, light0, light1;
    Vec4 global_ambient;
    // Index 0 is GL_LIGHT0 and index 1 is GL_LIGHT1.
    Vec4 ambient[2], diffuse[2], specular[2], position[2];
    // The first two follow the current colour while tracking is on, so they show the last colour
    // the frame drew with; the specular is not tracked and changes only when set.
    Vec4 material_ambient, material_diffuse, material_specular;
    float shininess;
};

// Only queries, so it can be called between frames without disturbing what the next one finds. It
// needs the test window's context to be current.
LightingState ReadLightingState() {
    LightingState s{};
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.colour_material = glIsEnabled(GL_COLOR_MATERIAL);
    s.light0 = glIsEnabled(GL_LIGHT0);
    s.light1 = glIsEnabled(GL_LIGHT1);
    s.global_ambient = GetFloats(GL_LIGHT_MODEL_AMBIENT);
    const GLenum lights[] = {GL_LIGHT0, GL_LIGHT1};
    for (int i = 0; i < 2; ++i) {
        s.ambient[i] = GetLight(lights[i], GL_AMBIENT);
        s.diffuse[i] = GetLight(lights[i], GL_DIFFUSE);
        s.specular[i] = GetLight(lights[i], GL_SPECULAR);
        s.position[i] = GetLight(lights[i], GL_POSITION);
    }
    s.material_ambient = GetMaterial(GL_AMBIENT);
    s.material_diffuse = GetMaterial(GL_DIFFUSE);
    s.material_specular = GetMaterial(GL_SPECULAR);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
    return s;
}

// Exact equality is right here, since both sides are read back from the same context and untouched
// state returns the same bits. The tracked ambient and diffuse of the material are not compared. A
// field added to LightingState is compared only once it has a line here.
void ExpectSame(const LightingState &a, const LightingState &b) {
    EXPECT_EQ(a.lighting, b.lighting);
    EXPECT_EQ(a.colour_material, b.colour_material);
    EXPECT_EQ(a.light0, b.light0);
    EXPECT_EQ(a.light1, b.light1);
    EXPECT_EQ(a.global_ambient, b.global_ambient);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a.ambient[i], b.ambient[i]) << "light " << i;
        EXPECT_EQ(a.diffuse[i], b.diffuse[i]) << "light " << i;
        EXPECT_EQ(a.specular[i], b.specular[i]) << "light " << i;
        EXPECT_EQ(a.position[i], b.position[i]) << "light " << i;
    }
    EXPECT_EQ(a.material_specular, b.material_specular);
    EXPECT_EQ(a.shininess, b.shininess);
}

class RenderingState : public ::testing::Test {
  protected:
    // The order matters: init and reshape set OpenGL state, so the window's context must exist
    // first. The tests that expect defaults also rely on that context carrying no state from an
    // earlier test.
    void SetUp() override {
        OpenTestWindow();
        init();
        reshape(scene::kWidth, scene::kHeight);
    }
    // Draws one frame in each of the given modes, in order, as the keys would choose them.
    static void RunFrames(const std::vector<int> &modes, int ambient_flag) {
        // Both variables are the program's globals and keep their values after a test, so each
        // test that draws sets them through here first. One flag holds for the whole list of
        // modes.
        LuzAmbEhMax = ambient_flag;
        for (int mode : modes) {
            ModoDeIluminacao = mode;
            // The context is kept between the frames, so state adds up: after {E, D} what remains
            // is the diffuse mode's settings on top of whatever it did not overwrite from the
            // specular mode.
            display();
        }
    }
};

TEST_F(RenderingState, InitSetsItsStateAndLeavesTheRestAtDefaults) {
    EXPECT_THAT(GetFloats(GL_COLOR_CLEAR_VALUE), Pointwise(FloatEq(), kBackground));
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
    // OpenGL starts with GL_FRONT_AND_BACK here, so this value shows that the face really was set.
    EXPECT_EQ(GetInt(GL_COLOR_MATERIAL_FACE), GL_FRONT);
    EXPECT_EQ(GetInt(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL)) << "tracking is the lit modes' to enable";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    // From here down the expected values are OpenGL's initial ones; a change to any of them in
    // init or reshape fails the test.
    EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(GetInt(GL_FRONT_FACE), GL_CCW);
    EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_FLOAT_EQ(GetFloats(GL_DEPTH_CLEAR_VALUE)[0], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(GetInt(GL_LIGHT_MODEL_LOCAL_VIEWER), GL_FALSE);
    EXPECT_EQ(GetInt(GL_LIGHT_MODEL_TWO_SIDE), GL_FALSE);
    // OpenGL keeps an error until it is read, so this one call at the end covers init, reshape and
    // the queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderingState, StartUpFrameHasLightingOffAndNoLightSetUp) {
    RunFrames({ModoAmbiente}, 0);
    const LightingState s = ReadLightingState();
    EXPECT_FALSE(s.lighting);
    EXPECT_FALSE(s.colour_material);
    EXPECT_FALSE(s.light0);
    EXPECT_FALSE(s.light1);
    EXPECT_EQ(s.global_ambient, kDefaultGlobalAmbient);
    EXPECT_EQ(s.diffuse[0], kDefaultLight0Diffuse) << "light 0 still has the library's default";
    EXPECT_EQ(s.diffuse[1], kDefaultLight1Diffuse);
}

// A history of modes, the flag, and the lighting state it must leave.
struct ModeCase {
    std::string name;
    std::vector<int> modes;
    int flag;
    bool lighting;
    Vec4 global_ambient, light_ambient;
    bool specular_lights;  // the lights' specular colours are theirs, else none
    Vec4 material_specular;
    float shininess;
};

void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }

class ModeHistory : public RenderingState, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeHistory, LeavesTheLightsMaterialAndLightModelItNames) {
    const ModeCase &c = GetParam();
    RunFrames(c.modes, c.flag);
    const LightingState s = ReadLightingState();

    EXPECT_EQ(s.lighting, c.lighting);
    EXPECT_TRUE(s.colour_material);
    EXPECT_TRUE(s.light0);
    EXPECT_TRUE(s.light1);
    EXPECT_THAT(s.global_ambient, Pointwise(FloatEq(), c.global_ambient));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("light " + std::to_string(i));
        EXPECT_THAT(s.ambient[i], Pointwise(FloatEq(), c.light_ambient));
        EXPECT_THAT(s.diffuse[i], Pointwise(FloatEq(), kLightDiffuse[i]));
        EXPECT_THAT(s.specular[i],
                    Pointwise(FloatEq(), c.specular_lights ? kLightSpecular[i] : kNoSpecular));
        // Set under the identity view, so stored in eye coordinates exactly as given.
        EXPECT_THAT(s.position[i], Pointwise(FloatEq(), kLightPosition[i]));
    }
    // Colour tracking makes the material follow the cubes' colour.
    EXPECT_THAT(s.material_ambient, Pointwise(FloatEq(), kCubeColour));
    EXPECT_THAT(s.material_diffuse, Pointwise(FloatEq(), kCubeColour));
    EXPECT_THAT(s.material_specular, Pointwise(FloatEq(), c.material_specular));
    EXPECT_FLOAT_EQ(s.shininess, c.shininess);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

const int A = ModoAmbiente, D = ModoDifuso, E = ModoEspecular;

INSTANTIATE_TEST_SUITE_P(
    , ModeHistory,
    ::testing::Values(
        ModeCase{"DiffuseFromStart",
                 {A, D},
                 0,
                 true,
                 kDefaultGlobalAmbient,
                 kDim,
                 false,
                 kDefaultMaterialSpecular,
                 kDiffuseShininess},
        ModeCase{"DiffuseWhiteAmbient",
                 {D},
                 1,
                 true,
                 kDefaultGlobalAmbient,
                 kFull,
                 false,
                 kDefaultMaterialSpecular,
                 kDiffuseShininess},
        ModeCase{"AnyNonZeroFlagIsWhite",
                 {D},
                 7,
                 true,
                 kDefaultGlobalAmbient,
                 kFull,
                 false,
                 kDefaultMaterialSpecular,
                 kDiffuseShininess},
        ModeCase{
            "Specular", {A, E}, 0, true, kDim, kDim, true, kMaterialSpecular, kSpecularShininess},
        ModeCase{"SpecularWhiteAmbient",
                 {E},
                 1,
                 true,
                 kDim,
                 kFull,
                 true,
                 kMaterialSpecular,
                 kSpecularShininess},
        // The specular mode's global ambient and white material specular carry over.
        ModeCase{"DiffuseAfterSpecular",
                 {E, D},
                 0,
                 true,
                 kDim,
                 kDim,
                 false,
                 kMaterialSpecular,
                 kDiffuseShininess},
        ModeCase{"SpecularThenDiffuseThenSpecular",
                 {E, D, E},
                 0,
                 true,
                 kDim,
                 kDim,
                 true,
                 kMaterialSpecular,
                 kSpecularShininess},
        // Lighting off; lights and tracking stay as the lit mode left them.
        ModeCase{"AmbientAfterDiffuse",
                 {D, A},
                 0,
                 false,
                 kDefaultGlobalAmbient,
                 kDim,
                 false,
                 kDefaultMaterialSpecular,
                 kDiffuseShininess},
        ModeCase{"AmbientAfterSpecular",
                 {E, A},
                 1,
                 false,
                 kDim,
                 kFull,
                 true,
                 kMaterialSpecular,
                 kSpecularShininess}),
    [](const ::testing::TestParamInfo<ModeCase> &info) { return info.param.name; });

// The state is read afresh before each comparison, because earlier rounds leave their mark: from
// the second lit mode on, the global ambient is already the specular mode's.
TEST_F(RenderingState, UnknownModeKeepsThePreviousFramesLighting) {
    for (int unknown : {3, -1, 1000}) {
        SCOPED_TRACE("mode " + std::to_string(unknown));
        for (int lit : {D, E}) {
            RunFrames({lit}, 0);
            const LightingState before = ReadLightingState();
            // A flag change would show if any mode ran.
            RunFrames({unknown, unknown}, 1);
            // Had a lit mode run with flag 1, the light ambient would have gone from kDim to
            // kWhite; had the ambient mode run, lighting would be off.
            ExpectSame(ReadLightingState(), before);
        }
        // The lights are already set up by the rounds above, so this checks that an unknown mode
        // does not switch lighting back on.
        RunFrames({A}, 0);
        RunFrames({unknown}, 0);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    }
}

// Here the unknown mode is chosen before the first frame, so there is no earlier lighting to keep
// and everything must still be off.
TEST_F(RenderingState, UnknownModeFromStartSetsUpNothing) {
    RunFrames({5}, 1);
    const LightingState s = ReadLightingState();
    EXPECT_FALSE(s.lighting);
    EXPECT_FALSE(s.colour_material);
    EXPECT_FALSE(s.light0);
    EXPECT_FALSE(s.light1);
}

}  // namespace
