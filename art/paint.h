#pragma once
// Anti-aliased shape painting on engine::Image. Shapes are signed distance functions in pixels
// (negative inside); coverage comes from the distance, so edges are soft with one sample a pixel.
#include <array>
#include <span>

#include "art/color.h"

namespace art {

struct Vec2 {
    float x = 0, y = 0;
};

float sd_circle(Vec2 p, Vec2 c, float r);
float sd_segment(Vec2 p, Vec2 a, Vec2 b);                     // unsigned distance to the segment
float sd_round_box(Vec2 p, Vec2 c, Vec2 half, float radius);  // rounded rectangle
float sd_convex(Vec2 p, std::span<const Vec2> pts);           // polygon in either winding
float sd_ellipse_approx(Vec2 p, Vec2 c, Vec2 radii);          // good near the edge, enough for AA

// A convex polygon with its edge normals worked out once, for shapes tested at every pixel.
class ConvexShape {
public:
    static constexpr std::size_t kMaxEdges = 8;
    explicit ConvexShape(std::span<const Vec2> pts);  // either winding, at most kMaxEdges points
    float sd(Vec2 p) const {
        float d = -1e9f;
        for (std::size_t i = 0; i < count_; ++i) {
            const float e = p.x * nx_[i] + p.y * ny_[i] - off_[i];
            d = e > d ? e : d;
        }
        return d;
    }

private:
    std::array<float, kMaxEdges> nx_{}, ny_{}, off_{};
    std::size_t count_ = 0;
};

// 1 inside, 0 outside, a one-pixel ramp across the edge.
inline float coverage(float sd) { return clamp01(0.5f - sd); }

// Painters: each touches only the shape's bounding box.
void fill_circle(engine::Image& img, Vec2 c, float r, Color col);
void fill_ring(engine::Image& img, Vec2 c, float r, float width, Color col);
void fill_round_rect(engine::Image& img, Vec2 c, Vec2 half, float radius, Color col);
void fill_rect(engine::Image& img, float x0, float y0, float x1, float y1, Color col);
void fill_convex(engine::Image& img, std::span<const Vec2> pts, Color col);
void fill_ellipse(engine::Image& img, Vec2 c, Vec2 radii, Color col);
void stroke_line(engine::Image& img, Vec2 a, Vec2 b, float width, Color col);
// Vertical gradient over the whole image (top colour to bottom colour).
void fill_vertical_gradient(engine::Image& img, Color top, Color bottom);

// Give fully transparent pixels the colour of an opaque neighbour, so bilinear filtering of a
// sprite does not pull a dark fringe in from the transparent area.
void bleed_edges(engine::Image& img);
// The same for columns [x_begin, x_end) of one row, for callers that know where the shape is.
void bleed_row(engine::Image& img, int y, int x_begin, int x_end);

// Multiply every pixel's colour (not alpha) by `k`, for pressed states and night tints.
void tint(engine::Image& img, Color k);

}  // namespace art
