/*
 * Paints soft-edged shapes by measuring, at each pixel centre, the signed distance to the shape
 * and turning it into coverage. The fill and stroke functions work out a bounding box and pass
 * paint_box a function that returns coverage, and paint_box clips the box and blends the colour.
 * Later calls paint over earlier ones, so call order decides what lies on top. The bleed functions
 * run on finished artwork, since they depend on its final alpha.
 */
#include "art/paint.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Runs `shade(p)` (returning coverage) over the clipped box and blends `col`.
template <class F>
void paint_box(engine::Image& img, float x0, float y0, float x1, float y1, Color col, F&& shade) {
    // The box grows by a pixel on each side to make room for the soft edge, then is clipped to the
    // image. A shape wholly outside leaves an empty range, and nothing is drawn.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(img.width - 1, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(img.height - 1, static_cast<int>(std::ceil(y1)) + 1);
    // Fully covered pixels of an opaque colour are a plain store.
    const bool solid = col.a >= 1.0f;
    // Converted once here so that fully covered pixels need neither conversion nor blending in the
    // loop.
    const engine::Rgba8 packed = to_rgba8(col);
    for (int y = iy0; y <= iy1; ++y) {
        engine::Rgba8* row = &img.at(0, y);
        for (int x = ix0; x <= ix1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float cov = shade(p);
            if (cov <= 0.0f) continue;
            if (solid && cov >= 1.0f) row[x] = packed;
            else blend_pixel(row[x], col, cov);
        }
    }
}

}  // namespace

float sd_circle(Vec2 p, Vec2 c, float r) { return length({p.x - c.x, p.y - c.y}) - r; }

float sd_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa{p.x - a.x, p.y - a.y};
    const Vec2 ba{b.x - a.x, b.y - a.y};
    const float den = ba.x * ba.x + ba.y * ba.y;
    // Position of the nearest point along the segment, clamped to its ends. If both ends coincide,
    // h is 0 and the result is the distance to that point.
    const float h = den > 0.0f ? clamp01((pa.x * ba.x + pa.y * ba.y) / den) : 0.0f;
    return length({pa.x - ba.x * h, pa.y - ba.y * h});
}

float sd_round_box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    // The half size includes the rounded corners, so the box is shrunk by the radius here and
    // grown back at the end. With half size 10 and radius 3, a point 10 right of the centre gives
    // qx = 3, qy = -7 and a distance of 0.
    const float qx = std::abs(p.x - c.x) - half.x + radius;
    const float qy = std::abs(p.y - c.y) - half.y + radius;
    const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

ConvexShape::ConvexShape(std::span<const Vec2> pts) {
    // Signed area tells the winding; every edge then gives an outward half-plane.
    float area = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Flips the normals when the points run the other way round, so they point outwards for either
    // winding.
    const float sign = area >= 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < pts.size() && count_ < kMaxEdges; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vec2 e{b.x - a.x, b.y - a.y};
        const float len = length(e);
        // A repeated point makes an edge of zero length, which has no direction and would divide
        // by zero below.
        if (len <= 0.0f) continue;
        // Outward normal for positive area in y-down coordinates.
        nx_[count_] = e.y / len * sign;
        ny_[count_] = -e.x / len * sign;
        // Stores how far along the normal the edge lies, so sd needs only a dot product and a
        // subtraction. For the square from (0,0) to (4,4), the right edge has normal (1,0) and
        // offset 4, putting (5,2) at distance 1.
        off_[count_] = a.x * nx_[count_] + a.y * ny_[count_];
        ++count_;
    }
}

// Rebuilds the edges on each call, so per-pixel loops should hold a ConvexShape instead, as
// fill_convex does.
float sd_convex(Vec2 p, std::span<const Vec2> pts) { return ConvexShape(pts).sd(p); }

float sd_ellipse_approx(Vec2 p, Vec2 c, Vec2 radii) {
    // Both radii must be non-zero, as they are divisors.
    const float dx = (p.x - c.x) / radii.x, dy = (p.y - c.y) / radii.y;
    const float k = std::sqrt(dx * dx + dy * dy);
    // Scale the normalised distance back by the gradient length to get pixels.
    const float gx = dx / radii.x, gy = dy / radii.y;
    const float g = std::sqrt(gx * gx + gy * gy);
    // For radii (10,5), a point 12 right of the centre has k = 1.2 and g = 0.12, giving 0.2 * 1.2
    // / 0.12 = 2 pixels. At the centre the gradient vanishes, so the smaller radius is used.
    return g > 1e-6f ? (k - 1.0f) * k / g : -std::min(radii.x, radii.y);
}

void fill_circle(engine::Image& img, Vec2 c, float r, Color col) {
    paint_box(img, c.x - r, c.y - r, c.x + r, c.y + r, col, [&](Vec2 p) { return coverage(sd_circle(p, c, r)); });
}

void fill_ring(engine::Image& img, Vec2 c, float r, float width, Color col) {
    // r is the middle of the band: radius 10 and width 4 cover distances 8 to 12.
    const float o = r + width * 0.5f;
    paint_box(img, c.x - o, c.y - o, c.x + o, c.y + o, col,
              [&](Vec2 p) { return coverage(std::abs(sd_circle(p, c, r)) - width * 0.5f); });
}

void fill_round_rect(engine::Image& img, Vec2 c, Vec2 half, float radius, Color col) {
    paint_box(img, c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, col,
              [&](Vec2 p) { return coverage(sd_round_box(p, c, half, radius)); });
}

void fill_rect(engine::Image& img, float x0, float y0, float x1, float y1, Color col) {
    // Box coverage per axis gives exact soft edges for fractional rectangles.
    paint_box(img, x0, y0, x1, y1, col, [&](Vec2 p) {
        // Overlap of the pixel's one-unit span with the rectangle. If x0 is 3.25, the pixel from 3
        // to 4 gets 0.75; a span with no overlap goes negative and is clamped to 0.
        const float cx = clamp01(std::min(p.x + 0.5f, x1) - std::max(p.x - 0.5f, x0));
        const float cy = clamp01(std::min(p.y + 0.5f, y1) - std::max(p.y - 0.5f, y0));
        return cx * cy;
    });
}

void fill_convex(engine::Image& img, std::span<const Vec2> pts, Color col) {
    // Fewer than three points enclose no area, and the reads of pts[0] below need at least one.
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& q : pts) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    const ConvexShape shape(pts);
    paint_box(img, x0, y0, x1, y1, col, [&](Vec2 p) { return coverage(shape.sd(p)); });
}

void fill_ellipse(engine::Image& img, Vec2 c, Vec2 radii, Color col) {
    paint_box(img, c.x - radii.x, c.y - radii.y, c.x + radii.x, c.y + radii.y, col,
              [&](Vec2 p) { return coverage(sd_ellipse_approx(p, c, radii)); });
}

void stroke_line(engine::Image& img, Vec2 a, Vec2 b, float width, Color col) {
    const float h = width * 0.5f;
    // Distance to a segment gives round caps reaching half the width past each end, so the box is
    // widened by h.
    paint_box(img, std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h, col,
              [&](Vec2 p) { return coverage(sd_segment(p, a, b) - h); });
}

void fill_vertical_gradient(engine::Image& img, Color top, Color bottom) {
    for (int y = 0; y < img.height; ++y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour; a one-row image
        // takes the top colour and avoids dividing by zero.
        const float t = img.height > 1 ? static_cast<float>(y) / static_cast<float>(img.height - 1) : 0.0f;
        const engine::Rgba8 c = to_rgba8(mix(top, bottom, t));
        for (int x = 0; x < img.width; ++x) img.at(x, y) = c;
    }
}

void bleed_row(engine::Image& img, int y, int x_begin, int x_end) {
    // A pixel that gets a colour here keeps alpha 0, so it never spreads further: no copy needed.
    const int w = img.width, h = img.height;
    // The row y must lie inside the image, as only the column range is clamped.
    engine::Rgba8* row = img.pixels.data() + static_cast<std::ptrdiff_t>(y) * w;
    x_begin = std::max(0, x_begin);
    x_end = std::min(w, x_end);
    for (int x = x_begin; x < x_end; ++x) {
        if (row[x].a != 0) continue;
        const engine::Rgba8* n = nullptr;
        // The first neighbour with any alpha wins, in the order right, left, below, above. The
        // bounds test comes first in each condition, so no pixel outside the image is read.
        if (x + 1 < w && row[x + 1].a != 0) n = &row[x + 1];
        else if (x > 0 && row[x - 1].a != 0) n = &row[x - 1];
        else if (y + 1 < h && row[x + w].a != 0) n = &row[x + w];
        else if (y > 0 && row[x - w].a != 0) n = &row[x - w];
        if (n) row[x] = {n->r, n->g, n->b, 0};
    }
}

void bleed_edges(engine::Image& img) {
    for (int y = 0; y < img.height; ++y) bleed_row(img, y, 0, img.width);
}

void tint(engine::Image& img, Color k) {
    for (engine::Rgba8& px : img.pixels) {
        Color c = from_rgba8(px);
        c.r *= k.r, c.g *= k.g, c.b *= k.b;
        px = to_rgba8(c);
    }
}

}  // namespace art
