/*
 * Paints house fronts, a terrace floor and a skyline strip, each into a new image that is returned
 * by value. Fronts and skyline are built back to front, so a later call covers an earlier one and
 * moving a call changes what is seen. The floor instead works out the final colour of each pixel
 * on its own. Fronts and floor take their variation from hashes and noise with set seeds. The
 * skyline passes one Rng by reference through its helpers, so an added or removed draw changes
 * everything painted after it.
 */
#include "art/city.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/color.h"
#include "art/noise.h"
#include "art/paint.h"
#include "art/rng.h"
#include "art/weather.h"

namespace art {

namespace {

// Shares its index with kShutters, so the two lists must stay in step. If kFacadeCount grows
// without new entries here, the extra walls come out opaque black, the default Color.
constexpr std::array<Color, kFacadeCount> kWalls = {
    rgb(78, 188, 186),  rgb(236, 122, 150), rgb(242, 202, 92),  rgb(162, 202, 92),
    rgb(122, 170, 222), rgb(242, 152, 102), rgb(172, 142, 212), rgb(232, 226, 210),
};
// building_facade also takes the cloth on the balcony from this list, three entries further on, so
// it differs from that house's own shutters.
constexpr std::array<Color, kFacadeCount> kShutters = {
    rgb(186, 60, 40),  rgb(40, 120, 110), rgb(40, 90, 170),  rgb(180, 50, 110),
    rgb(210, 140, 30), rgb(30, 110, 150), rgb(220, 170, 40), rgb(60, 140, 190),
};

// Plaster with soft blotches; the noise wraps at the tile edge.
void paint_plaster(engine::Image& img, Color wall, std::uint32_t seed) {
    // The scaled coordinates run from 0 to 4 across the image and the noise repeats every 4, which
    // is why the right edge meets the left.
    const int period = 4;
    const float sx = static_cast<float>(period) / static_cast<float>(img.width);
    const float sy = static_cast<float>(period) / static_cast<float>(img.height);
    const NoiseField blotches(img.width, img.height, 4,
                              [&](float x, float y) { return fbm(x * sx, y * sy, seed, 3, period); });
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const float n = blotches.at(static_cast<float>(x), static_cast<float>(y));
            const float grain = hash_unit(x, y, seed + 5u) * 0.04f;
            // to_rgba8 clamps, so a factor above 1 saturates a bright channel at 255 instead of
            // wrapping it.
            img.at(x, y) = to_rgba8(scale_rgb(wall, 0.9f + 0.16f * n + grain));
        }
    }
}

// Here top is the top of the rectangular part; an arched head rises another w / 2 above it. The
// wall colour only serves to derive the frame and sunshade tints.
void paint_window(engine::Image& img, float cx, float top, float w, float h, bool arched, bool shutters, Color shutter,
                  Color wall) {
    const float x0 = cx - w * 0.5f, x1 = cx + w * 0.5f;
    const Color frame = lighten(wall, 0.55f);
    const Color glass_top = rgb(40, 56, 86), glass_bottom = rgb(90, 120, 150);
    // Stain running down from the sill.
    fill_rect(img, x0 + 2.0f, top + h, x1 - 2.0f, top + h + 10.0f, with_alpha(rgb(40, 30, 20), 0.10f));
    // The frame is a filled slab 2 pixels larger on each side. The glass painted next covers its
    // middle and leaves the rim.
    fill_rect(img, x0 - 2.0f, top - 2.0f, x1 + 2.0f, top + h + 2.0f, frame);
    if (arched) fill_circle(img, {cx, top}, w * 0.5f + 2.0f, frame);
    // Starts w / 2 above top to take in the arch. On a square window those extra rows lie outside
    // the shape and are skipped by the coverage test.
    for (int y = static_cast<int>(top - w * 0.5f); y < static_cast<int>(top + h); ++y) {
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Signed distance to the rectangle, negative inside. With cx 64 and w 34, the pixel
            // centre at 47.5 gives 16.5 - 17 = -0.5 horizontally, just inside the left edge.
            float sd = std::max(std::abs(p.x - cx) - w * 0.5f, std::abs(p.y - (top + h * 0.5f)) - h * 0.5f);
            // The inner max cuts the circle down to its half above top, and the min joins that
            // half to the rectangle.
            if (arched) sd = std::min(sd, std::max(sd_circle(p, {cx, top}, w * 0.5f), p.y - top));
            const float cov = coverage(sd);
            if (cov <= 0.0f) continue;
            // Clamped to 0 above top, so an arched head has the plain upper glass colour.
            const float t = clamp01((p.y - top) / h);
            Color c = mix(glass_top, glass_bottom, t);
            if (shutters) {
                // Louvred wooden shutters, open halfway.
                const bool louvre = static_cast<int>(p.y) % 3 == 0;
                // The shutters cover the outer parts and leave the middle 44 percent of the width
                // as glass. For w 28 that is about 6 pixels either side of the centre.
                const bool side = std::abs(p.x - cx) > w * 0.22f;
                if (side) c = louvre ? scale_rgb(shutter, 0.7f) : shutter;
            }
            // Iron grille.
            if (std::fmod(p.x - x0, 5.0f) < 1.0f) c = mix(c, rgb(30, 30, 34), 0.8f);
            blend_pixel(img.at(x, y), c, cov);
        }
    }
    // Chhajja: the concrete sunshade over the window, with its shadow.
    const float shade_y = (arched ? top - w * 0.5f : top) - 6.0f;
    // Reaches from 3 pixels above the opening to 1 below its top edge, so it must follow the frame
    // and glass to darken them.
    fill_rect(img, x0 - 6.0f, shade_y + 3.0f, x1 + 6.0f, shade_y + 7.0f, with_alpha(rgb(0, 0, 0), 0.22f));
    fill_rect(img, x0 - 6.0f, shade_y, x1 + 6.0f, shade_y + 3.0f, lighten(wall, 0.35f));
}

void paint_balcony(engine::Image& img, float floor_y, Color rail, Color cloth) {
    const float w = static_cast<float>(img.width);
    fill_rect(img, 0.0f, floor_y + 3.0f, w, floor_y + 6.0f, with_alpha(rgb(0, 0, 0), 0.25f));
    fill_rect(img, 0.0f, floor_y - 1.0f, w, floor_y + 3.0f, rgb(214, 208, 196));
    fill_rect(img, 0.0f, floor_y - 16.0f, w, floor_y - 14.0f, rail);
    // 32 bars at a spacing of 4 fill the 128-pixel width. The last stands at 126 and the next
    // tile's first at 130, so the rail repeats evenly; a new kFacadeSize needs a new count.
    for (int i = 0; i < 32; ++i) {
        const float x = static_cast<float>(i) * 4.0f + 2.0f;
        fill_rect(img, x - 0.6f, floor_y - 14.0f, x + 0.6f, floor_y - 1.0f, rail);
    }
    // A sari drying on the rail.
    fill_rect(img, 70.0f, floor_y - 15.0f, 96.0f, floor_y - 2.0f, with_alpha(cloth, 0.95f));
    fill_rect(img, 70.0f, floor_y - 5.0f, 96.0f, floor_y - 3.0f, lighten(cloth, 0.5f));
}

}  // namespace

engine::Image building_facade(int variant) {
    const int v = std::clamp(variant, 0, kFacadeCount - 1);
    const Color wall = kWalls[static_cast<std::size_t>(v)];
    const Color shutter = kShutters[static_cast<std::size_t>(v)];
    engine::Image img(kFacadeSize, kFacadeSize);
    paint_plaster(img, wall, 400u + static_cast<std::uint32_t>(v));
    // The variant alone fixes the layout. Variant 5 gets three square windows and a balcony;
    // variant 7 gets two arched windows and a balcony.
    const int windows = 1 + v % 3;
    const bool balcony = v % 2 == 1;
    const bool arched = v % 4 == 2 || v == 7;
    const float cell = static_cast<float>(kFacadeSize) / static_cast<float>(windows);
    // Sunshades overhang by 6 pixels a side, so three 22-pixel windows need 34 each and fit their
    // cells of about 42.
    const float w = windows == 1 ? 34.0f : (windows == 2 ? 28.0f : 22.0f);
    for (int floor = 0; floor < 2; ++floor) {
        const float floor_top = static_cast<float>(floor) * 64.0f;
        // Floor band: the slab edge between storeys.
        fill_rect(img, 0.0f, floor_top + 60.0f, static_cast<float>(kFacadeSize), floor_top + 64.0f,
                  scale_rgb(wall, 0.8f));
        fill_rect(img, 0.0f, floor_top + 59.0f, static_cast<float>(kFacadeSize), floor_top + 60.0f,
                  lighten(wall, 0.3f));
        for (int i = 0; i < windows; ++i) {
            const float cx = cell * (static_cast<float>(i) + 0.5f);
            // Arched windows start lower to make room for the head. At width 34 it rises 17 above
            // 24, to 7, and the sunshade starts at 1, still inside the storey. The parity test
            // alternates shuttered and bare windows along a floor and between floors.
            paint_window(img, cx, floor_top + (arched ? 24.0f : 16.0f), w, arched ? 28.0f : 32.0f, arched,
                         (i + floor + v) % 2 == 0, shutter, wall);
        }
        // Floor 1 is the lower storey, as y grows downwards. The balcony comes after the windows
        // because its rail, from y 108, passes in front of their lower ends.
        if (balcony && floor == 1)
            paint_balcony(img, floor_top + 60.0f, rgb(40, 40, 46),
                          kShutters[static_cast<std::size_t>((v + 3) % kFacadeCount)]);
    }
    return img;
}

engine::Image rooftop_texture(int offset_x, int offset_y) {
    engine::Image img(kRooftopSize, kRooftopSize);
    constexpr int cell = 16;  // whole pixels, so distances come out the same in every tile
    constexpr int cells = kRooftopSize / cell;
    // The second modulo brings negative offsets into range: -5 becomes 123. Later divisions rely
    // on this, since integer division rounds negatives towards zero.
    const int ox = ((offset_x % kRooftopSize) + kRooftopSize) % kRooftopSize;
    const int oy = ((offset_y % kRooftopSize) + kRooftopSize) % kRooftopSize;
    // The field starts at the offset rounded down to a multiple of 4, and the remainder is added
    // back on lookup. That reaches 127 + 3 = 130 at most, within the 8 pixels of margin.
    const NoiseField grime(kRooftopSize + 8, kRooftopSize + 8, 4, [&](float x, float y) {
        return fbm((x + static_cast<float>(ox - ox % 4)) / 32.0f, (y + static_cast<float>(oy - oy % 4)) / 32.0f, 75u, 2,
                   4);
    });
    // The first three are the common pale shards and the last three the rare accents; the index
    // choice below depends on this order.
    const std::array<Color, 6> shards = {rgb(238, 236, 228), rgb(226, 222, 212), rgb(244, 242, 236),
                                         rgb(120, 150, 196), rgb(210, 184, 130), rgb(196, 104, 90)};
    for (int y = 0; y < kRooftopSize; ++y) {
        for (int x = 0; x < kRooftopSize; ++x) {
            // Position on the endless floor; only the cell ids wrap, which is what makes it repeat.
            const int px = x + ox, py = y + oy;
            const int gx = px / cell, gy = py / cell;
            float d1 = 1e9f, d2 = 1e9f;
            int best = 0;
            // Jittered-grid Voronoi: each shard has a seed point somewhere in its cell.
            for (int ny = -1; ny <= 1; ++ny) {
                for (int nx = -1; nx <= 1; ++nx) {
                    const int cx = gx + nx, cy = gy + ny;
                    // Wrapped ids pick the random values while distances use the unwrapped cell,
                    // so shards join across the seam. With 8 cells, -1 becomes 7 and 8 becomes 0.
                    const int wx = ((cx % cells) + cells) % cells, wy = ((cy % cells) + cells) % cells;
                    const float jx = static_cast<float>(cell) * (0.15f + 0.7f * hash_unit(wx, wy, 71u));
                    const float jy = static_cast<float>(cell) * (0.15f + 0.7f * hash_unit(wx, wy, 72u));
                    const float dx = static_cast<float>(px - cx * cell) + 0.5f - jx;
                    const float dy = static_cast<float>(py - cy * cell) + 0.5f - jy;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    if (d < d1) {
                        // The old nearest must move to second place before it is overwritten, as
                        // the grout width depends on both distances.
                        d2 = d1;
                        d1 = d;
                        best = wy * cells + wx;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
            }
            const float pick = hash_unit(best, 3, 73u);
            // Below 0.86 the three pale tones share the range almost evenly: 0.5 gives 3, then
            // index 0. Blue takes the next 0.07, tan 0.05 and red the last 0.02.
            const std::size_t idx = pick < 0.86f ? static_cast<std::size_t>(pick * 7.0f) % 3u
                                                 : (pick < 0.93f ? 3u : (pick < 0.98f ? 4u : 5u));
            Color c = scale_rgb(shards[idx], 0.92f + 0.1f * hash_unit(best, 5, 74u));
            // The two distances are nearly equal at a border between shards. A difference up to
            // 0.6 is pure grout, 1.1 an even mix and 1.6 or more pure shard.
            c = mix(rgb(140, 134, 126), c, smoothstep(0.6f, 1.6f, d2 - d1));
            c = scale_rgb(c, 0.86f + 0.14f * grime.at(static_cast<float>(x + ox % 4), static_cast<float>(y + oy % 4)));
            img.at(x, y) = to_rgba8(c);
        }
    }
    return img;
}

namespace {

struct SkylinePalette {
    Color far, near, window_dark, window_lit;
    float lit_chance;  // share of windows lit
};

SkylinePalette skyline_palette(int weather) {
    switch (clamp_weather(weather)) {
        case kWeatherHazyEvening:
            return {rgb(196, 124, 140), rgb(120, 68, 98), rgb(96, 52, 80), rgb(255, 190, 120), 0.12f};
        case kWeatherNight: return {rgb(30, 34, 70), rgb(16, 18, 42), rgb(24, 26, 52), rgb(255, 204, 110), 0.35f};
        default: return {rgb(164, 186, 214), rgb(116, 128, 160), rgb(86, 98, 130), rgb(86, 98, 130), 0.0f};
    }
}

struct Block {
    float x0, x1, top;
};

void draw_tank(engine::Image& img, float cx, float roof, Color col) {
    fill_round_rect(img, {cx, roof - 6.0f}, {4.0f, 5.0f}, 2.0f, col);
    fill_rect(img, cx - 3.0f, roof - 2.0f, cx - 2.0f, roof, col);
    fill_rect(img, cx + 2.0f, roof - 2.0f, cx + 3.0f, roof, col);
}

void draw_temple(engine::Image& img, float cx, float base, float h, Color col) {
    // Shikhara: a curved spire, drawn as a stack of narrowing slabs, and its flag.
    for (int i = 0; i < 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        // Squaring t keeps the lower spire broad and narrows it faster near the tip: 14 at the
        // base, about 11 halfway and 4.4 on the last slab.
        const float half = 14.0f * (1.0f - t * t * 0.85f);
        fill_rect(img, cx - half, base - h * (t + 0.1f), cx + half, base - h * t + 1.0f, col);
    }
    fill_circle(img, {cx, base - h * 1.08f}, 2.5f, col);
    stroke_line(img, {cx, base - h * 1.1f}, {cx, base - h * 1.1f - 12.0f}, 1.0f, col);
    fill_convex(img,
                std::array<Vec2, 3>{
                    {{cx, base - h * 1.1f - 12.0f}, {cx + 9.0f, base - h * 1.1f - 9.0f}, {cx, base - h * 1.1f - 6.0f}}},
                col);
}

void draw_dome(engine::Image& img, float cx, float base, Color col) {
    fill_circle(img, {cx, base - 4.0f}, 13.0f, col);
    fill_rect(img, cx - 14.0f, base - 4.0f, cx + 14.0f, base + 2.0f, col);
    stroke_line(img, {cx, base - 17.0f}, {cx, base - 24.0f}, 1.2f, col);
    // Minaret beside it.
    fill_rect(img, cx + 20.0f, base - 46.0f, cx + 25.0f, base + 2.0f, col);
    fill_circle(img, {cx + 22.5f, base - 47.0f}, 3.5f, col);
    fill_rect(img, cx + 18.5f, base - 36.0f, cx + 26.5f, base - 34.0f, col);
}

void draw_tree(engine::Image& img, Rng& rng, float cx, float base, Color col) {
    fill_rect(img, cx - 1.5f, base - 14.0f, cx + 1.5f, base + 1.0f, col);
    for (int i = 0; i < 6; ++i)
        fill_circle(img, {cx + rng.range(-9.0f, 9.0f), base - 18.0f + rng.range(-7.0f, 5.0f)}, rng.range(5.0f, 8.0f),
                    col);
}

void draw_layer(engine::Image& img, Rng& rng, Color body, float min_h, float max_h, float bottom, bool near,
                const SkylinePalette& pal) {
    // Starts at or left of the edge, so the first house can be cut off there like the last one.
    float x = -rng.range(0.0f, 20.0f);
    while (x < static_cast<float>(kSkylineWidth)) {
        const float w = rng.range(26.0f, 64.0f);
        const float h = rng.range(min_h, max_h);
        const Block b{x, x + w, bottom - h};
        // Neighbouring houses differ a little in tone, so the silhouette is not one flat slab.
        const Color tone = scale_rgb(body, rng.range(0.92f, 1.06f));
        fill_rect(img, b.x0, b.top, b.x1, static_cast<float>(kSkylineHeight), tone);
        fill_rect(img, b.x0 - 1.0f, b.top - 2.0f, b.x1 + 1.0f, b.top + 1.0f, tone);  // parapet
        const float feature = rng.unit();
        // Houses are at least 26 wide, so this range keeps 14 pixels or more and cannot turn
        // inside out.
        if (feature < 0.35f) draw_tank(img, rng.range(b.x0 + 6.0f, b.x1 - 6.0f), b.top - 2.0f, tone);
        else if (feature < 0.5f)
            stroke_line(img, {b.x0 + w * 0.3f, b.top}, {b.x0 + w * 0.3f, b.top - 14.0f}, 1.0f, tone);
        if (near) {
            for (float wy = b.top + 8.0f; wy < static_cast<float>(kSkylineHeight) - 6.0f; wy += 12.0f) {
                for (float wx = b.x0 + 5.0f; wx < b.x1 - 7.0f; wx += 10.0f) {
                    // Asked for each window in every weather. Skipping it when nothing is lit
                    // could shift the later draws and so change the shapes.
                    const bool lit = rng.chance(pal.lit_chance);
                    fill_rect(img, wx, wy, wx + 4.0f, wy + 6.0f, lit ? pal.window_lit : pal.window_dark);
                }
            }
        }
        // Neighbours overlap by up to 4 pixels or stand up to 6 apart.
        x += w + rng.range(-4.0f, 6.0f);
    }
}

}  // namespace

engine::Image skyline(int weather) {
    const SkylinePalette pal = skyline_palette(weather);
    engine::Image img(kSkylineWidth, kSkylineHeight);
    // Same city in every weather: one seed for the shapes, the palette for the light.
    Rng rng(5150);
    const float ground = static_cast<float>(kSkylineHeight);
    // Low roofs and haze fill the gaps between houses, so the bottom edge is solid.
    fill_rect(img, 0.0f, ground - 24.0f, static_cast<float>(kSkylineWidth), ground, pal.far);
    draw_layer(img, rng, pal.far, 70.0f, 125.0f, ground, false, pal);
    // The base at 88 lies just above the tallest near house, 85 plus a 2-pixel parapet.
    draw_temple(img, 300.0f, ground - 88.0f, 48.0f, pal.far);
    draw_dome(img, 760.0f, ground - 84.0f, pal.far);
    for (int i = 0; i < 7; ++i)
        draw_tree(img, rng, rng.range(0.0f, 1024.0f), ground - rng.range(60.0f, 90.0f), pal.far);
    draw_layer(img, rng, pal.near, 30.0f, 85.0f, ground, true, pal);
    // Bunting strung between the near roofs.
    const std::array<Color, 5> flags = {festive::crimson, festive::lemon, festive::parrot, festive::rani_pink,
                                        festive::sky};
    for (int run = 0; run < 6; ++run) {
        const float x0 = rng.range(0.0f, 900.0f), len = rng.range(60.0f, 120.0f);
        const float y0 = ground - rng.range(70.0f, 110.0f);
        const Color dim = mix(pal.near, pal.far, 0.3f);
        for (int i = 0; i < static_cast<int>(len / 7.0f); ++i) {
            const float fx = x0 + static_cast<float>(i) * 7.0f;
            const float u = (fx - x0) / len;
            // Half a sine wave, added because y grows downwards: no sag at the ends, 8 pixels in
            // the middle. The string below uses the same curve, so the flags stay attached.
            const float fy = y0 + 8.0f * std::sin(u * 3.14159f);
            const Color c =
                mix(flags[static_cast<std::size_t>(i) % flags.size()], dim, clamp_weather(weather) == 1 ? 0.35f : 0.6f);
            fill_convex(img, std::array<Vec2, 3>{{{fx, fy}, {fx + 5.0f, fy}, {fx + 2.5f, fy + 5.0f}}}, c);
        }
        for (int k = 0; k < 12; ++k) {
            const float u0 = static_cast<float>(k) / 12.0f, u1 = static_cast<float>(k + 1) / 12.0f;
            stroke_line(img, {x0 + len * u0, y0 + 8.0f * std::sin(u0 * 3.14159f)},
                        {x0 + len * u1, y0 + 8.0f * std::sin(u1 * 3.14159f)}, 0.6f, dim);
        }
    }
    bleed_edges(img);
    return img;
}

}  // namespace art
