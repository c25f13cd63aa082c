#include "support/lighting_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "support/scene_numbers.h"

namespace {

const double kPi = 3.14159265358979323846;

Vec3 operator+(const Vec3 &a, const Vec3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3 &a, const Vec3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double k, const Vec3 &a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalized(const Vec3 &a) { return (1.0 / std::sqrt(Dot(a, a))) * a; }
double Component(const Vec3 &a, int axis) { return axis == 0 ? a.x : axis == 1 ? a.y : a.z; }

Colour operator+(const Colour &a, const Colour &b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour operator*(const Colour &a, const Colour &b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Colour operator*(double k, const Colour &a) { return {k * a.r, k * a.g, k * a.b}; }
double Clamped(double v) { return std::min(1.0, std::max(0.0, v)); }

// A turn about +y, the right-handed way glRotate turns.
struct Turn {
    double c, s;
    Vec3 Apply(const Vec3 &v) const { return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z}; }
    Vec3 Undo(const Vec3 &v) const { return {c * v.x - s * v.z, v.y, s * v.x + c * v.z}; }
};
Turn TurnOf(double degrees) {
    const double a = degrees * kPi / 180.0;
    return {std::cos(a), std::sin(a)};
}

// The face that a ray from the eye enters a cube through (the slab method, in the cube's own
// coordinates), with the distance along the ray; face -1 if it misses.
struct Entry {
    int face = -1;
    double t = 0;
    Vec3 point;  // in the cube's coordinates
};
Entry Enter(const Vec3 &origin, const Vec3 &direction) {
    double t_near = -1e300, t_far = 1e300;
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const double o = Component(origin, axis), d = Component(direction, axis);
        if (std::abs(d) < 1e-15) {
            if (o < -1 || o > 1) return {};
            continue;
        }
        const double t1 = (-1 - o) / d, t2 = (1 - o) / d;
        const double enter = std::min(t1, t2), leave = std::max(t1, t2);
        if (enter > t_near) {
            t_near = enter;
            // Faces are listed z, y, x, plus before minus; a ray going the positive way enters
            // through the minus face.
            face = 2 * (2 - axis) + (d > 0 ? 1 : 0);
        }
        t_far = std::min(t_far, leave);
    }
    if (t_near > t_far || t_near <= 0) return {};
    return {face, t_near, origin + t_near * direction};
}

// A point of a face's plane in two coordinates, dropping the axis the face is perpendicular to.
struct Flat {
    double u, v;
};
Flat OnPlane(const Vec3 &q, int drop) {
    return drop == 0 ? Flat{q.y, q.z} : drop == 1 ? Flat{q.x, q.z} : Flat{q.x, q.y};
}

// Weights of p in the triangle a b c.
std::array<double, 3> Barycentric(const Flat &a, const Flat &b, const Flat &c, const Flat &p) {
    const double area = (b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v);
    const double wb = ((p.u - a.u) * (c.v - a.v) - (c.u - a.u) * (p.v - a.v)) / area;
    const double wc = ((b.u - a.u) * (p.v - a.v) - (p.u - a.u) * (b.v - a.v)) / area;
    return {1 - wb - wc, wb, wc};
}

// Whether a ray from the eye passes wide of the sphere round a cube: most of the window does.
bool Misses(const Vec3 &ray, const Vec3 &centre) {
    const double along = Dot(ray, centre) / Dot(ray, ray);
    const Vec3 off = centre - along * ray;
    return Dot(off, off) > 3.0 + 1e-9;
}

int NormalAxis(const Vec3 &n) { return n.x != 0 ? 0 : n.y != 0 ? 1 : 2; }

}  // namespace

std::string FaceName(int face) {
    static const char *const names[kFaceCount] = {"front (+z)",  "back (-z)",  "top (+y)",
                                                  "bottom (-y)", "right (+x)", "left (-x)"};
    return face >= 0 && face < kFaceCount ? names[face] : "none";
}

Colour LitVertex(const LightingSetup &setup, const Colour &current, const Vec3 &position,
                 const Vec3 &normal) {
    if (!setup.lighting) return current;
    // Emission is 0; ambient and diffuse of the material are the current colour.
    Colour c = setup.global_ambient * current;
    const Vec3 viewer = {0, 0, 1};
    for (const PointLight &light : setup.lights) {
        const Vec3 to_light = Normalized(light.position - position);
        const double n_dot_l = Dot(normal, to_light);
        c = c + light.ambient * current;
        if (n_dot_l > 0) {
            c = c + n_dot_l * (light.diffuse * current);
            const Vec3 half = Normalized(to_light + viewer);
            const double n_dot_h = std::max(0.0, Dot(normal, half));
            c = c + std::pow(n_dot_h, setup.shininess) * (light.specular * setup.material_specular);
        }
    }
    return {Clamped(c.r), Clamped(c.g), Clamped(c.b)};
}

std::vector<ModelPixel> ModelFrame(const Camera &camera, const std::vector<CubeInstance> &cubes,
                                   const Colour &current, const LightingSetup &setup,
                                   Diagonal diagonal, int stride) {
    // Lit once per corner, as the library does, and clamped before any interpolation.
    std::vector<std::array<std::array<Colour, 4>, kFaceCount>> corner_colours(cubes.size());
    std::vector<Turn> turns;
    for (size_t i = 0; i < cubes.size(); ++i) {
        turns.push_back(TurnOf(cubes[i].angle_degrees));
        for (int f = 0; f < kFaceCount; ++f) {
            const Vec3 normal = turns[i].Apply(scene::kCubeFaces[f].normal);
            for (int k = 0; k < 4; ++k) {
                const Vec3 position =
                    cubes[i].centre + turns[i].Apply(scene::kCubeFaces[f].corners[k]);
                corner_colours[i][f][k] = LitVertex(setup, current, position, normal);
            }
        }
    }

    const int tri[2][2][3] = {{{0, 1, 2}, {0, 2, 3}}, {{0, 1, 3}, {1, 2, 3}}};
    const int split = diagonal == Diagonal::k0To2 ? 0 : 1;
    const double tan_half = std::tan(camera.fovy_degrees * kPi / 360.0);
    const int columns = (camera.width + stride - 1) / stride;
    const int rows = (camera.height + stride - 1) / stride;
    std::vector<ModelPixel> frame(static_cast<size_t>(columns) * rows);
    for (int row = 0; row < camera.height; row += stride) {
        for (int x = 0; x < camera.width; x += stride) {
            const double ndc_x = 2.0 * (x + 0.5) / camera.width - 1.0;
            const double ndc_y = 2.0 * (camera.height - row - 0.5) / camera.height - 1.0;
            const Vec3 ray = {ndc_x * camera.aspect * tan_half, ndc_y * tan_half, -1.0};
            double nearest = 1e300;
            for (size_t i = 0; i < cubes.size(); ++i) {
                if (Misses(ray, cubes[i].centre)) continue;
                const Entry e = Enter(turns[i].Undo(Vec3{} - cubes[i].centre), turns[i].Undo(ray));
                if (e.face < 0 || e.t >= nearest) continue;
                nearest = e.t;
                // Perspective-correct interpolation gives a point of the face the weights it has
                // in its triangle in the face's own plane.
                const Face &face = scene::kCubeFaces[e.face];
                const int drop = NormalAxis(face.normal);
                std::array<double, 3> best_w{};
                const int *best = nullptr;
                double best_min = -1e300;
                for (const auto &t : tri[split]) {
                    const auto w = Barycentric(
                        OnPlane(face.corners[t[0]], drop), OnPlane(face.corners[t[1]], drop),
                        OnPlane(face.corners[t[2]], drop), OnPlane(e.point, drop));
                    const double least = std::min({w[0], w[1], w[2]});
                    if (least > best_min) {
                        best_min = least;
                        best_w = w;
                        best = t;
                    }
                }
                const auto &cc = corner_colours[i][e.face];
                frame[static_cast<size_t>(row / stride) * columns + x / stride] = {
                    static_cast<int>(i), e.face,
                    best_w[0] * cc[best[0]] + best_w[1] * cc[best[1]] + best_w[2] * cc[best[2]]};
            }
        }
    }
    return frame;
}
