/*
 * Draws one kite design, or the tail strip that belongs to it, pixel by pixel from signed
 * distances in pixels, negative inside a shape. Both image functions clamp the index, take pattern
 * and colours from kite_style and sample at pixel centres. For the kite, the outline distance
 * gives the alpha, the pattern gives the paper colour, then light, hem, spine and bow are worked
 * into that colour, and the tail flap goes underneath last. Nothing is kept between calls; the
 * geometry lives in constants shared by the outline, the patterns and the row limits, so a changed
 * corner affects all three.
 */
#include "art/kites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "art/kite_style.h"
#include "art/paint.h"
#include "art/rng.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The patang: a diamond whose side corners sit above the middle, where the bow meets them.
constexpr float kMidX = 64.0f, kCrossY = 52.0f, kHalfW = 57.0f, kUpH = 46.0f, kDownH = 60.0f;
// Clockwise from the top: (64, 6), (121, 52), (64, 112), (7, 52). DiamondSdf needs this order for
// its normals to point outwards, and kite_design reads entries 0 and 2 as the top and bottom tips.
constexpr std::array<Vec2, 4> kDiamond = {
    {{kMidX, kCrossY - kUpH}, {kMidX + kHalfW, kCrossY}, {kMidX, kCrossY + kDownH}, {kMidX - kHalfW, kCrossY}}};
// The flap starts at y = 104, 8 pixels above the bottom tip, so its upper end is hidden behind the
// paper and no gap shows. Entry 0 must stay the highest corner, because kite_design takes from it
// the first row where the flap matters.
constexpr std::array<Vec2, 3> kTailFlap = {
    {{kMidX, kCrossY + kDownH - 8.0f}, {kMidX + 11.0f, 125.0f}, {kMidX - 11.0f, 125.0f}}};
constexpr Vec2 kMotif{kMidX, 58.0f};  // where round motifs look centred on the paper
constexpr Color kBamboo = rgb(206, 170, 110);

// Rounding down, not towards zero, keeps the result from going negative: fract(-0.25) is 0.75.
// Grids centred on the motif need this to the left of and above it.
float fract(float v) { return v - std::floor(v); }

// Diamond coordinates: the kite maps to the square [-1, 1]^2, each edge a side of the square.
struct DiamondCoords {
    float a, b;
    float px_per_unit;  // pixels per unit of a or b, to turn distances back into pixels
};

// Each half is scaled by its own height, so all four edges land on a or b = ±1: the right corner
// gives a = 1, b = -1 and the bottom tip a = b = 1. The pixel scale is one over the gradient
// length, about 35.8 above the cross line and 41.3 below it.
DiamondCoords diamond_coords(Vec2 p) {
    const bool upper = p.y < kCrossY;
    const float h = upper ? kUpH : kDownH;
    const float dx = (p.x - kMidX) / kHalfW, dy = (p.y - kCrossY) / h;
    const float grad = std::sqrt(1.0f / (kHalfW * kHalfW) + 1.0f / (h * h));
    return {dx + dy, -dx + dy, 1.0f / grad};
}

// Puts `top` over `base` where `sd` < 0, with a soft edge.
inline void layer(Color& base, Color top, float sd) {
    if (sd >= 0.5f) return;  // most pixels are clear of most edges
    // The edge is one pixel wide and centred on sd = 0, where both colours count half; at sd =
    // 0.25 a quarter of `top` is mixed in.
    base = sd <= -0.5f ? top : mix(base, top, 0.5f - sd);
}

// Signed distance to alternating bands of `period` along coordinate `s` (pixels);
// negative in the second half of each period. `band` tells which period `s` is in.
float band_sd(float s, float period, int& band) {
    band = static_cast<int>(std::floor(s / period));
    const float f = s - static_cast<float>(band) * period;
    // Positive in the middle half of a period and negative within a quarter period of either end:
    // with period 16, f = 8 gives 4 and f = 2 gives -2.
    return period * 0.25f - std::abs(f - period * 0.5f);
}

// All points are folded onto half of one sector, so a single edge has to be measured whatever n
// is. The tip lies at radius r, and the edge runs from it to the valley between two points.
float star_sd(Vec2 p, Vec2 c, float r, int n, float m) {
    // Regular star, one point straight up (y grows downwards in the image). m runs from 2
    // (a plain polygon) up to n (the thinnest points).
    const float qx = p.x - c.x, qy = c.y - p.y;
    const float an = kPi / static_cast<float>(n), en = kPi / m;
    const float acx = std::cos(an), acy = std::sin(an);
    const float ecx = std::cos(en), ecy = std::sin(en);
    float bn = std::fmod(std::atan2(qx, qy), 2.0f * an);
    // fmod keeps the sign of its first argument, so angles left of the vertical come out negative
    // and must be moved up one sector before centring.
    if (bn < 0.0f) bn += 2.0f * an;
    bn -= an;
    const float len = std::sqrt(qx * qx + qy * qy);
    // After the fold, x runs along the valley direction, and the subtraction makes the tip the
    // origin. For n = 5 the upward point has bn = -36 degrees, which abs(sin) mirrors onto that
    // tip.
    float px = len * std::cos(bn) - r * acx;
    float py = len * std::abs(std::sin(bn)) - r * acy;
    // Finds the nearest point on the edge. The clamp stops at the tip (0) and where the edge meets
    // the valley line, so the distance does not follow the edge beyond its ends.
    const float t = std::clamp(-(px * ecx + py * ecy), 0.0f, r * acy / ecy);
    px += ecx * t;
    py += ecy * t;
    const float d = std::sqrt(px * px + py * py);
    return px < 0.0f ? -d : d;
}

// Starts from the main colour and lays contrast and accent over it, so the order of the layer
// calls decides what stays visible. The variant's parity picks one of two layouts. `kite_sd` is
// used only by Border, and the caller replaces the alpha of the result.
Color pattern_color(const KiteStyle& s, Vec2 p, float kite_sd) {
    const int v = s.variant;
    const bool odd = v % 2 == 1;
    const int step = v / 2;  // 0..3: size and count changes within a layout
    Color c = s.main;
    switch (s.pattern) {
        case KitePattern::Halves: {
            if (!odd) {
                layer(c, s.contrast, kMidX - p.x);
                if (step >= 2) layer(c, s.accent, std::abs(p.x - kMidX) - 3.5f);
            } else {
                layer(c, s.contrast, p.y - kCrossY);
                if (step >= 2) layer(c, s.accent, std::abs(p.y - kCrossY) - 3.0f);
            }
            break;
        }
        case KitePattern::Quarters: {
            float d, sign;
            if (!odd) {
                d = std::min(std::abs(p.x - kMidX), std::abs(p.y - kCrossY));
                // The product is negative in the upper right and lower left quarters, which take
                // the contrast colour; the odd layout does the same with a and b, giving the left
                // and right quarters.
                sign = (p.x - kMidX) * (p.y - kCrossY) < 0.0f ? -1.0f : 1.0f;
            } else {
                const DiamondCoords q = diamond_coords(p);
                d = std::min(std::abs(q.a), std::abs(q.b)) * q.px_per_unit;
                sign = q.a * q.b < 0.0f ? -1.0f : 1.0f;
            }
            layer(c, s.contrast, sign * d);
            if (step >= 2) layer(c, s.accent, sd_circle(p, {kMidX, kCrossY}, 9.0f));
            break;
        }
        case KitePattern::Bands: {
            if (!odd) {
                const float w = 12.0f + 3.0f * static_cast<float>(step % 2);
                layer(c, s.contrast, std::abs(p.y - kMotif.y) - w);
                // Folding the distance twice puts one thin line on both rims of the band: with w =
                // 12 the lines are centred on y = 46 and y = 70.
                layer(c, s.accent, std::abs(std::abs(p.y - kMotif.y) - w) - 1.6f);
            } else {
                const float d = std::min(std::abs(p.y - 32.0f), std::abs(p.y - 82.0f));
                layer(c, s.contrast, d - 8.0f);
                layer(c, s.accent, std::abs(d - 8.0f) - 1.4f);
            }
            break;
        }
        case KitePattern::Stripes: {
            // Parallel to an upper edge of the kite.
            const float nx = odd ? -46.0f : 46.0f, ny = 57.0f, nl = std::sqrt(nx * nx + ny * ny);
            // Distance from the upper left edge (even) or upper right edge (odd), measured from
            // the top tip at y = 6. It is not negative inside the kite, so `band % 3` below is 0,
            // 1 or 2 there.
            const float sv = ((p.x - kMidX) * nx + (p.y - 6.0f) * ny) / nl;
            int band = 0;
            const float d = band_sd(sv, 16.0f + 4.0f * static_cast<float>(step % 3), band);
            layer(c, band % 3 == 2 ? s.accent : s.contrast, d);
            break;
        }
        case KitePattern::Chevrons: {
            const float slope = kUpH / kHalfW;
            // Subtracting the slope makes lines that follow the two upper edges and point up;
            // adding it turns them to point down.
            const float cv = odd ? p.y + std::abs(p.x - kMidX) * slope : p.y - std::abs(p.x - kMidX) * slope;
            int band = 0;
            // `cv` is measured vertically, while the lines are slanted. The factor is about 1 /
            // sqrt(1 + slope * slope), with slope 46 / 57, and turns the value into a distance
            // across the line.
            const float d = band_sd(cv, 20.0f + 4.0f * static_cast<float>(step % 2), band) * 0.78f;
            layer(c, band % 3 == 1 ? s.accent : s.contrast, d);
            break;
        }
        case KitePattern::Moon: {
            if (!odd) {
                const float r = 22.0f + 4.0f * static_cast<float>(step % 2);
                layer(c, s.contrast, sd_circle(p, kMotif, r));
                layer(c, s.accent, std::abs(sd_circle(p, kMotif, r + 6.0f)) - 1.8f);
            } else {
                const float outer = sd_circle(p, kMotif, 28.0f);
                const float bite = sd_circle(p, {kMotif.x + 11.0f, kMotif.y - 7.0f}, 24.0f);
                // Taking the maximum with the negated bite cuts the second circle out of the first
                // and leaves a crescent; the small star then sits in the cut.
                layer(c, s.contrast, std::max(outer, -bite));
                layer(c, s.accent, star_sd(p, {kMotif.x + 14.0f, kMotif.y - 4.0f}, 7.0f, 5, 3.5f));
            }
            break;
        }
        case KitePattern::Star: {
            const int points = odd ? 8 : 5;
            const float r = 36.0f - 2.0f * static_cast<float>(step % 2);
            layer(c, s.contrast, star_sd(p, kMotif, r, points, odd ? 4.0f : 3.5f));
            layer(c, s.accent, sd_circle(p, kMotif, odd ? 9.0f : 6.0f));
            break;
        }
        case KitePattern::Eye: {
            constexpr float w = 40.0f, h = 19.0f;
            // Radius and centre offset of two equal circles whose overlap is 2w wide and 2h high.
            // Here big_r is about 51.6 and off about 32.6, and 51.6² - 32.6² gives back 40².
            constexpr float big_r = (w * w + h * h) / (2.0f * h), off = big_r - h;
            const float almond = std::max(sd_circle(p, {kMotif.x, kMotif.y + off}, big_r),
                                          sd_circle(p, {kMotif.x, kMotif.y - off}, big_r));
            layer(c, s.contrast, almond);
            layer(c, s.accent, std::abs(almond) - 1.5f);
            const float iris = sd_circle(p, kMotif, 15.0f);
            if (!odd) {
                layer(c, s.accent, iris);
                layer(c, festive::charcoal, sd_circle(p, kMotif, 7.0f));
            } else {
                layer(c, festive::royal_blue, iris);
                layer(c, festive::ivory, sd_circle(p, kMotif, 10.0f));
                layer(c, festive::sky, sd_circle(p, kMotif, 6.5f));
                layer(c, festive::charcoal, sd_circle(p, kMotif, 3.5f));
            }
            layer(c, festive::ivory, sd_circle(p, {kMotif.x + 4.0f, kMotif.y - 4.0f}, 2.2f));
            break;
        }
        case KitePattern::Checker: {
            if (!odd) {
                const DiamondCoords q = diamond_coords(p);
                const float n = 3.0f + static_cast<float>(step % 2);
                const float ga = (q.a + 1.0f) * 0.5f * n, gb = (q.b + 1.0f) * 0.5f * n;
                const float fa = fract(ga), fb = fract(gb);
                const float cell = 2.0f / n * q.px_per_unit;
                const float d = std::min(std::min(fa, 1.0f - fa), std::min(fb, 1.0f - fb)) * cell * 0.5f;
                const bool odd_cell = ((static_cast<int>(std::floor(ga)) + static_cast<int>(std::floor(gb))) & 1) != 0;
                layer(c, s.contrast, odd_cell ? -d : d);
            } else {
                const float cell = 20.0f + 4.0f * static_cast<float>(step % 2);
                // The added half puts the middle of cell (0, 0), not a grid corner, on the motif
                // centre.
                const float gx = (p.x - kMidX) / cell + 0.5f, gy = (p.y - kMotif.y) / cell + 0.5f;
                const float fx = fract(gx), fy = fract(gy);
                const float d = std::min(std::min(fx, 1.0f - fx), std::min(fy, 1.0f - fy)) * cell;
                // Cell numbers go negative left of and above the centre. `& 1` still gives 1 for
                // -1, where `% 2` would give -1.
                const bool odd_cell = ((static_cast<int>(std::floor(gx)) + static_cast<int>(std::floor(gy))) & 1) != 0;
                layer(c, s.contrast, odd_cell ? -d : d);
            }
            break;
        }
        case KitePattern::Border: {
            const float depth = -kite_sd;
            if (!odd) {
                const float w = 11.0f + 3.0f * static_cast<float>(step % 2);
                layer(c, s.contrast, depth - w);
                // A thin line centred 5 pixels further in than the border: with w = 11 it covers
                // depths of about 14.4 to 17.6.
                layer(c, s.accent, std::abs(depth - w - 5.0f) - 1.6f);
            } else {
                const DiamondCoords q = diamond_coords(p);
                const float cross = std::min(std::abs(q.a), std::abs(q.b)) * q.px_per_unit;
                layer(c, s.contrast, cross - 6.0f);
                // Drawn after the cross, so the rim covers the ends of its arms.
                layer(c, s.accent, depth - 8.0f);
            }
            break;
        }
        case KitePattern::Diamonds: {
            const DiamondCoords q = diamond_coords(p);
            const float n = 3.0f + static_cast<float>(step % 2);
            // The maximum gives nested kites parallel to the outline. Half the sum equals the
            // larger of the scaled x and y offsets, which gives nested upright rectangles instead.
            const float m = odd ? (std::abs(q.a) + std::abs(q.b)) * 0.5f : std::max(std::abs(q.a), std::abs(q.b));
            const float t = m * n;
            const int ring = static_cast<int>(std::floor(t));
            const std::array<Color, 3> cycle = {s.contrast, s.main, s.accent};
            const Color inner = cycle[static_cast<std::size_t>(ring % 3)];
            const Color outer = cycle[static_cast<std::size_t>((ring + 1) % 3)];
            const float f = fract(t);
            const float unit = q.px_per_unit / n * (odd ? 0.7f : 1.0f);
            // Blend across both ring boundaries so every edge is soft.
            c = mix(inner, outer, coverage((1.0f - f) * unit));
            // `ring + 2` is the previous ring's colour modulo 3 without going negative: ring 1
            // gives entry 0. Ring 0 is the centre and has no inner neighbour to blend with.
            if (ring > 0) c = mix(c, cycle[static_cast<std::size_t>((ring + 2) % 3)], coverage(f * unit));
            break;
        }
        case KitePattern::Rays: {
            const float dx = p.x - kMidX, dy = p.y - kMotif.y;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float k = 6.0f + 2.0f * static_cast<float>(step % 2);
            // Runs from 0 to 2k over a full turn, so there are 12 or 16 rays. k must stay a
            // multiple of one half, or the pattern would break where atan2 jumps on the left.
            float t = (std::atan2(dy, dx) + kPi) * k / kPi;
            // Turning the phase with the radius bends the rays into a swirl, by about two rays at
            // r = 57.
            if (odd) t += r * 0.035f;
            const float f = fract(t);
            // One ray spans an angle of pi / k, so multiplying by the radius turns the fraction
            // into pixels of arc and keeps edges equally soft at any distance from the centre.
            const float d = (0.25f - std::abs(f - 0.5f)) * (kPi / k) * std::max(r, 1.0f);
            layer(c, s.contrast, d);
            layer(c, s.accent, sd_circle(p, kMotif, 10.0f));
            layer(c, s.main, sd_circle(p, kMotif, 4.0f));
            break;
        }
    }
    return c;
}

// Bow: bamboo bent upwards between the side corners.
float bow_sd(Vec2 p) {
    const float u = (p.x - kMidX) / kHalfW;
    const float rise = 24.0f;
    const float y = kCrossY - rise * (1.0f - u * u);
    const float dy = std::abs(p.y - y);
    // The slope is at most about 0.84 between the side corners, so the true distance here is still
    // above 3 pixels, well past the 1.6 where the caller stops drawing.
    if (dy > 4.0f) return dy;  // far off the bow: the exact distance does not matter
    const float slope = 2.0f * rise * u / kHalfW;
    // Dividing by the length of the slope vector turns the vertical gap into a close estimate of
    // the distance across the curve, so the bow does not thicken towards its ends.
    return dy / std::sqrt(1.0f + slope * slope);
}

// The kite outline as four fixed half-planes: tested at every pixel, so kept unrolled.
struct DiamondSdf {
    std::array<float, 4> nx{}, ny{}, off{};
    DiamondSdf() {
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 a = kDiamond[i], b = kDiamond[(i + 1) % 4];
            const float ex = b.x - a.x, ey = b.y - a.y, len = std::sqrt(ex * ex + ey * ey);
            // Points run clockwise on screen (y down), so (ey, -ex) points out of the kite.
            nx[i] = ey / len;
            ny[i] = -ex / len;
            off[i] = a.x * nx[i] + a.y * ny[i];
        }
    }
    float sd(Vec2 p) const {
        const float d0 = p.x * nx[0] + p.y * ny[0] - off[0];
        const float d1 = p.x * nx[1] + p.y * ny[1] - off[1];
        const float d2 = p.x * nx[2] + p.y * ny[2] - off[2];
        const float d3 = p.x * nx[3] + p.y * ny[3] - off[3];
        // The largest plane distance is exact inside the kite and beside an edge. Beyond a corner
        // it is less than the true distance, which keeps the corners sharp.
        return std::max(std::max(d0, d1), std::max(d2, d3));
    }
};

}  // namespace

// kite_style uses the quotient and remainder of the index to address its tables, so a negative
// index would read outside them. Callers here clamp first.
int clamp_kite_index(int index) { return std::clamp(index, 0, kKiteDesignCount - 1); }

std::string kite_design_name(int index) { return kite_style(clamp_kite_index(index)).name; }

engine::Image kite_design(int index) {
    index = clamp_kite_index(index);
    const KiteStyle style = kite_style(index);
    engine::Image img(kKiteImageSize, kKiteImageSize);
    const auto seed = static_cast<std::uint32_t>(7919 + index);
    const ConvexShape flap(kTailFlap);
    const DiamondSdf diamond;
    std::array<std::pair<int, int>, kKiteImageSize> spans{};
    for (int y = 0; y < kKiteImageSize; ++y) {
        // Only the columns the kite or its flap can touch on this row.
        const float fy = static_cast<float>(y) + 0.5f;
        // Half the paper's width on this row, falling in a straight line from 57 at the cross line
        // to 0 at either tip and negative beyond, where the max below replaces it.
        const float reach =
            fy < kCrossY ? kHalfW * (fy - kDiamond[0].y) / kUpH : kHalfW * (kDiamond[2].y - fy) / kDownH;
        // 12 covers the flap's half width of 11, and 2 more leave room for soft edges. At fy =
        // 104.5 the paper reaches about 7.1, so the flap decides and columns 50 to 78 are visited.
        const float span = std::max(reach, fy > kTailFlap[0].y ? 12.0f : 0.0f) + 2.0f;
        const int x0 = std::max(0, static_cast<int>(kMidX - span)),
                  x1 = std::min(kKiteImageSize, static_cast<int>(kMidX + span) + 1);
        spans[static_cast<std::size_t>(y)] = {x0, x1};
        for (int x = x0; x < x1; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, fy};
            const float kite_sd = diamond.sd(p);
            // Above the flap the huge distance stands for no coverage and saves the shape test.
            const float tail_sd = p.y > kTailFlap[0].y - 1.0f ? flap.sd(p) : 1e9f;
            const float kite_cov = coverage(kite_sd), tail_cov = coverage(tail_sd);
            if (kite_cov <= 0.0f && tail_cov <= 0.0f) continue;

            Color paper{0.0f, 0.0f, 0.0f, 0.0f};
            if (kite_cov > 0.0f) {
                paper = pattern_color(style, p, kite_sd);
                // Tissue paper: lit from above, a little grain, the glued hem darker.
                const float light = 1.07f - 0.14f * p.y / static_cast<float>(kKiteImageSize);
                const float grain = (hash_unit(x, y, seed) - 0.5f) * 0.05f;
                // The light factor falls from 1.07 at the top of the image to 0.93 at its bottom
                // edge.
                paper = scale_rgb(paper, light + grain);
                const float hem = -kite_sd - 2.2f;
                if (hem < 0.5f) layer(paper, scale_rgb(paper, 0.6f), hem);
                // Spine and bow show through the paper.
                const float spine = std::abs(p.x - kMidX) - 1.3f;
                // The spine stops 2 pixels short of both tips. The inner mix keeps a quarter of
                // the paper colour so the wood looks covered, and the outer mix softens the edge.
                if (spine < 0.5f && p.y > kDiamond[0].y + 2.0f && p.y < kDiamond[2].y - 2.0f)
                    paper = mix(paper, mix(paper, kBamboo, 0.75f), coverage(spine));
                const float bow = bow_sd(p) - 1.1f;
                if (bow < 0.5f) paper = mix(paper, mix(paper, scale_rgb(kBamboo, 0.85f), 0.7f), coverage(bow));
                // Set after all colour mixing, so that only the outline decides the transparency.
                paper.a = kite_cov;
            }
            // The flap lies behind the paper, so it matters only where the paper is not fully
            // opaque. Where there is no paper, the clear initial colour lets it show alone.
            if (tail_cov > 0.0f && kite_cov < 1.0f) {
                Color tail = style.tail;
                // Negative deeper than 2.4 pixels, so the middle is darkened and a rim keeps the
                // full colour: a tail_sd of -3 gives -0.6, and -1.2 gives 1.2.
                layer(tail, scale_rgb(style.tail, 0.6f), 1.2f - std::abs(tail_sd + 1.2f));
                tail.a = tail_cov;
                paper = over(paper, tail);
            }
            img.at(x, y) = to_rgba8(paper);
        }
    }
    // Every pixel next to the paper lies inside its row's span.
    for (int y = 0; y < kKiteImageSize; ++y)
        bleed_row(img, y, spans[static_cast<std::size_t>(y)].first, spans[static_cast<std::size_t>(y)].second);
    return img;
}

engine::Image kite_tail(int index) {
    index = clamp_kite_index(index);
    const KiteStyle style = kite_style(index);
    engine::Image img(kKiteTailWidth, kKiteTailHeight);
    // Shifts the wave by design, so tails of neighbouring indices do not bend alike.
    const float phase = static_cast<float>(index) * 0.7f;
    for (int y = 0; y < kKiteTailHeight; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        const float t = fy / static_cast<float>(kKiteTailHeight);
        // Scaling the sway by t holds the top centred on x = 8, while the lower end swings by up
        // to 3 pixels.
        const float cx = 8.0f + 3.0f * std::sin(fy * 0.16f + phase) * t;
        const float half = 4.5f - 2.5f * t;
        for (int x = 0; x < kKiteTailWidth; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float d = std::abs(fx - cx) - half;
            // The second factor ends the strip one pixel above the bottom of the image.
            const float cov = coverage(d) * coverage(fy - (kKiteTailHeight - 1.0f));
            if (cov <= 0.0f) continue;
            Color c = style.tail;
            layer(c, style.accent, std::abs(fx - cx) - 1.0f);
            c.a = cov;
            img.at(x, y) = to_rgba8(c);
        }
    }
    bleed_edges(img);
    return img;
}

}  // namespace art
