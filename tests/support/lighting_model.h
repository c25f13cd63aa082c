// What a frame should look like, worked out from OpenGL 1.1's fixed-function lighting equation
// (section 2.13.1) and the camera's projection, without calling anything of the program's.
#pragma once

#include <array>
#include <string>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

struct Colour {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// A positional light (w = 1) at a position in eye coordinates, with no attenuation and no
// spotlight, as the library's defaults leave it.
struct PointLight {
    Colour ambient, diffuse, specular;
    Vec3 position;
};

// The part of the lighting state that decides a vertex's colour when colour tracking makes the
// material's ambient and diffuse colours follow the current colour. No emission, viewer at
// infinity, one-sided.
struct LightingSetup {
    bool lighting = false;
    Colour global_ambient;
    Colour material_specular;
    double shininess = 0;
    std::vector<PointLight> lights;
};

// The colour the equation gives a vertex at an eye-space position with an eye-space unit normal,
// clamped to 0..1 per component. With lighting off it is the current colour.
Colour LitVertex(const LightingSetup &setup, const Colour &current, const Vec3 &position,
                 const Vec3 &normal);

// gluPerspective's camera at the origin looking down -z, and the viewport it is drawn into.
struct Camera {
    double fovy_degrees = 0, aspect = 0;
    int width = 0, height = 0;
};

// A cube of half-edge 1 at a centre, turned about its own vertical axis.
struct CubeInstance {
    Vec3 centre;
    double angle_degrees = 0;
};

// Which corners of a quad (drawn v0 v1 v2 v3) the rasterizer joins to split it in two.
enum class Diagonal { k0To2, k1To3 };

// The six faces of the cube in the order the program draws them: +z, -z, +y, -y, +x, -x.
const int kFaceCount = 6;
std::string FaceName(int face);

// A face of the cube of edge 2 centred at the origin: its outward normal and its corners in
// drawing order, wound counter-clockwise seen from outside (the scene's, scene::kCubeFaces).
struct Face {
    Vec3 normal;
    std::array<Vec3, 4> corners;
};

// What the model sees at one pixel: which cube and face (-1 for the background) and the colour
// smooth shading gives there.
struct ModelPixel {
    int cube = -1, face = -1;
    Colour colour;
};

// The whole frame, row by row, top row first as on screen, sampled at pixel centres. Each cube
// is lit at its corners and the corner colours are interpolated perspective-correctly over the
// two triangles of each quad. With a stride, only every stride-th pixel of every stride-th row,
// starting with the top left one: a quick first look.
std::vector<ModelPixel> ModelFrame(const Camera &camera, const std::vector<CubeInstance> &cubes,
                                   const Colour &current, const LightingSetup &setup,
                                   Diagonal diagonal, int stride = 1);
