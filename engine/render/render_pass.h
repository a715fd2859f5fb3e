#pragma once
// Turns the world into a draw list: the sky backdrop, the 3D scene through the main camera
// (painter's order, near-plane clipping), then every canvas's widgets on top.
#include <optional>

#include "engine/render/draw_list.h"

namespace engine {

class World;

// The 16:9 area of an output that the 1280x720 layout is scaled into, centred, with bars.
struct CanvasFit {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1;  // output pixels per canvas unit
};
CanvasFit fit_canvas(int output_width, int output_height);
// An output pixel in canvas units; points over the bars fall outside 0..1280 / 0..720.
Vec2 output_to_canvas(const CanvasFit& fit, Vec2 output_px);

// How the main camera sees the world on an output of a given size.
struct CameraView {
    Mat4 world_to_view{1};  // camera at the origin looking along +Z, Y up, X right
    Quat rotation{1, 0, 0, 0};
    float focal = 1;    // output pixels per unit of x/z (and y/z)
    Vec2 center{0, 0};  // output pixel on the view axis
    float near_clip = 0.1f;
    float far_clip = 1000.0f;

    Vec3 to_view(Vec3 world) const { return Vec3(world_to_view * Vec4(world, 1)); }
    // A view-space point in front of the camera (z > 0) in output pixels.
    Vec2 project(Vec3 view) const { return {center.x + focal * view.x / view.z, center.y - focal * view.y / view.z}; }
};
std::optional<CameraView> main_camera_view(World& world, int width, int height);
// Output pixel of a world point, or nothing when there is no camera or the point is not in
// front of the near plane.
std::optional<Vec2> world_to_screen(World& world, Vec3 world_point, int width, int height);

DrawList build_draw_list(World& world, int width, int height);
// Same, reusing the memory of `out`.
void build_draw_list(World& world, int width, int height, DrawList& out);

// Lines never get thinner than this on screen, however far away they are.
constexpr float kMinLineWidthPx = 1.0f;
// Nor wider than this at 720 lines of screen: a string held close to the eye still reads as
// thread, not as a pole.
constexpr float kMaxLineWidthPx = 3.0f;

}  // namespace engine
