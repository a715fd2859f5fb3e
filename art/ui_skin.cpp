/*
 * Paints the interface images in code from signed distance functions. ui_image clamps the id, runs
 * one builder and finishes the result with bleed_edges. Builders stack layers through paint, which
 * turns distance into edge coverage and blends a colour on top of what is there, so the order of
 * the calls decides what is visible. Adding to a distance shrinks a shape, subtracting grows it,
 * and taking abs first turns its edge into a ring; rims, outlines and insets are made this way.
 */
#include "art/ui_skin.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/color.h"
#include "art/paint.h"

namespace art {

namespace {

// In the order of the UiImage values, since ui_image_name indexes it by number.
constexpr std::array<std::string_view, kUiImageCount> kNames = {
    "ui_round_button",  "ui_round_button_pressed",
    "ui_wide_button",   "ui_wide_button_pressed",
    "ui_slider_track",  "ui_slider_fill",
    "ui_slider_handle", "ui_joystick_base",
    "ui_joystick_knob", "ui_joystick_arrow",
    "ui_bar_frame",     "ui_bar_fill",
    "ui_coin",          "ui_pause",
    "ui_tap",
};

UiImage clamp_id(UiImage id) { return static_cast<UiImage>(std::clamp(static_cast<int>(id), 0, kUiImageCount - 1)); }

// Where a shape can reach; painting stays inside it.
struct Box {
    // The default means the whole image, as paint clips it to the image size. The large bound must
    // still fit in an int, because paint casts it.
    float x0 = 0, y0 = 0, x1 = 1e9f, y1 = 1e9f;
};
// The 4 extra pixels leave room for the soft edge. A shape grown by more than that, or with a
// wider ramp, would be cut off straight at the box.
Box around(Vec2 c, float r) { return {c.x - r - 4.0f, c.y - r - 4.0f, c.x + r + 4.0f, c.y + r + 4.0f}; }
Box around(Vec2 c, Vec2 half) {
    return {c.x - half.x - 4.0f, c.y - half.y - 4.0f, c.x + half.x + 4.0f, c.y + half.y + 4.0f};
}

// Paints a shape given by `sd(p)` (pixels, negative inside); `shade(p, depth)` gives the
// colour at a point, depth being how far inside the edge it is. `soft` widens the edge ramp.
template <class Sd, class Shade>
void paint(engine::Image& img, Box box, Sd&& sd, Shade&& shade, float soft = 1.0f) {
    // Casting drops the fraction and the end is exclusive, so the +1 keeps the last column and
    // row: x1 = 46 still paints column 46.
    const int bx0 = std::max(0, static_cast<int>(box.x0)), by0 = std::max(0, static_cast<int>(box.y0));
    const int bx1 = std::min(img.width, static_cast<int>(box.x1) + 1),
              by1 = std::min(img.height, static_cast<int>(box.y1) + 1);
    for (int y = by0; y < by1; ++y) {
        for (int x = bx0; x < bx1; ++x) {
            // Distances are taken at the pixel centre, which keeps shapes placed on whole
            // coordinates symmetrical.
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = sd(p);
            // Half coverage falls on the edge itself. With soft = 1 the ramp runs from 0.5 inside
            // to 0.5 outside; with soft = 4 it runs 2 pixels each way, and d = 1 gives 0.25.
            const float cov = clamp01(0.5f - d / soft);
            if (cov <= 0.0f) continue;
            // Depth is slightly negative on the outer half of the ramp, which is why the shade
            // functions clamp it before use.
            blend_pixel(img.at(x, y), shade(p, -d), cov);
        }
    }
}

template <class Sd>
void paint_flat(engine::Image& img, Box box, Sd&& sd, Color c, float soft = 1.0f) {
    paint(
        img, box, sd, [c](Vec2, float) { return c; }, soft);
}

// Top and bottom colours of the gold rim and of the button face, shared so that the controls look
// like one set.
const Color kRim = rgb(250, 200, 60);
const Color kRimDark = rgb(170, 100, 20);
const Color kBodyTop = rgb(255, 150, 40);
const Color kBodyBottom = rgb(220, 40, 60);

// A glossy festive button body: gold rim, saffron-to-crimson face, sheen on top.
template <class Sd>
void glossy(engine::Image& img, Sd&& sd, float top, float bottom, bool pressed) {
    // A pressed button moves down 2 pixels and loses its shadow, so it seems to be pushed in.
    // Moving the sample point up by sink moves the shape down.
    const float sink = pressed ? 2.0f : 0.0f;
    auto shifted = [&](Vec2 p) { return sd(Vec2{p.x, p.y - sink}); };
    if (!pressed)
        paint_flat(
            img, Box{},
            [&](Vec2 p) {
                // The shadow is the same shape 3 pixels lower and 1 pixel smaller, with a blurred
                // edge.
                return sd(Vec2{p.x, p.y - 3.0f}) + 1.0f;
            },
            rgb(0, 0, 0, 0.35f), 4.0f);
    paint(img, Box{}, shifted,
          [&](Vec2 p, float) { return mix(kRim, kRimDark, clamp01((p.y - top) / (bottom - top))); });
    // The face is the button shape inset by 5 pixels, which leaves that much of the gold showing
    // as a rim. Pressing it also dims the colour to 78%.
    const float dim = pressed ? 0.78f : 1.0f;
    paint(
        img, Box{}, [&](Vec2 p) { return shifted(p) + 5.0f; },
        [&](Vec2 p, float depth) {
            Color c = mix(kBodyTop, kBodyBottom, clamp01((p.y - top) / (bottom - top)));
            // Darkens the face a little towards its edge, from 0.92 at the border to full
            // brightness 8 pixels in, for a slightly domed look.
            c = scale_rgb(c, dim * (0.92f + 0.08f * clamp01(depth / 8.0f)));
            return c;
        });
    // Sheen on the upper half.
    const float mid = top + (bottom - top) * 0.45f;
    // The larger of two distances is the overlap of two shapes, here the button inset by 9 pixels
    // and everything above mid. For the round button mid is 4 + 116 * 0.45 = 56.2.
    paint(
        img, Box{}, [&](Vec2 p) { return std::max(shifted(p) + 9.0f, p.y - mid); },
        [&](Vec2 p, float) {
            // Fades to nothing at mid, so the straight lower cut of the sheen does not show.
            return rgb(255, 255, 255, (pressed ? 0.12f : 0.28f) * (1.0f - clamp01((p.y - top) / (mid - top))));
        });
}

// The centre sits 2 pixels above the middle to leave room for the shadow below. The 4 and 120
// passed on are the top and bottom of the circle, 62 - 58 and 62 + 58, and must follow it for the
// gradients to fit.
engine::Image round_button(bool pressed) {
    engine::Image img(128, 128);
    glossy(
        img,
        [](Vec2 p) {
            return sd_circle(p, {64.0f, 62.0f}, 58.0f);
        },
        4.0f, 120.0f, pressed);
    return img;
}

// As with the round button, 4 and 88 are the limits of the box, 46 - 42 and 46 + 42.
engine::Image wide_button(bool pressed) {
    engine::Image img(256, 96);
    glossy(
        img,
        [](Vec2 p) {
            return sd_round_box(p, {128.0f, 46.0f}, {124.0f, 42.0f}, 30.0f);
        },
        4.0f, 88.0f, pressed);
    return img;
}

// A corner radius equal to half the height makes the ends full half circles; half.x must not be
// smaller than half.y.
float pill(Vec2 p, Vec2 c, Vec2 half) { return sd_round_box(p, c, half, half.y); }

engine::Image slider_track() {
    engine::Image img(256, 32);
    paint(
        img, Box{},
        [](Vec2 p) {
            return pill(p, {128.0f, 16.0f}, {124.0f, 10.0f});
        },
        [](Vec2 p, float depth) {
            // Inner shadow along the top edge makes it read as a groove.
            const float shadow = (1.0f - clamp01(depth / 4.0f)) * (p.y < 16.0f ? 1.0f : 0.3f);
            return mix(rgb(60, 40, 80, 0.78f), rgb(20, 10, 30, 0.9f), shadow);
        });
    // A ring 2 pixels wide, centred on the edge of the groove and drawn over it.
    paint_flat(
        img, Box{},
        [](Vec2 p) {
            return std::abs(pill(p, {128.0f, 16.0f}, {124.0f, 10.0f})) - 1.0f;
        },
        rgb(250, 220, 150, 0.8f));
    return img;
}

// Shares the canvas size and centre of the track but is 2 pixels smaller on each side, so laid on
// top it leaves the track visible as a border.
engine::Image slider_fill() {
    engine::Image img(256, 32);
    paint(
        img, Box{},
        [](Vec2 p) {
            return pill(p, {128.0f, 16.0f}, {122.0f, 8.0f});
        },
        [](Vec2 p, float) {
            Color c = mix(festive::marigold, festive::saffron, clamp01(p.x / 256.0f));
            // A hard-edged lighter band along the top of the pill, for a shine.
            if (p.y < 14.0f) c = lighten(c, 0.35f);
            return c;
        });
    return img;
}

engine::Image slider_handle() {
    engine::Image img(64, 64);
    paint_flat(
        img, Box{},
        [](Vec2 p) {
            return sd_circle(p, {32.0f, 34.0f}, 26.0f);
        },
        rgb(0, 0, 0, 0.35f), 4.0f);
    // Gold disc first, then an ivory one 6 pixels smaller, so that the gold remains as a rim.
    paint(
        img, Box{},
        [](Vec2 p) {
            return sd_circle(p, {32.0f, 32.0f}, 26.0f);
        },
        [](Vec2 p, float) { return mix(kRim, kRimDark, clamp01((p.y - 6.0f) / 52.0f)); });
    paint(
        img, Box{},
        [](Vec2 p) {
            return sd_circle(p, {32.0f, 32.0f}, 20.0f);
        },
        [](Vec2 p, float) { return mix(festive::ivory, rgb(230, 220, 200), clamp01((p.y - 12.0f) / 40.0f)); });
    // A little kite on the knob.
    const std::array<Vec2, 4> kite = {{{32.0f, 20.0f}, {43.0f, 30.0f}, {32.0f, 44.0f}, {21.0f, 30.0f}}};
    // Built once outside the lambda, since paint evaluates the distance for every pixel in the
    // box. That box is the kite's extent, 21 to 43 by 20 to 44, plus 3 pixels.
    const ConvexShape shape(kite);
    paint_flat(
        img, Box{18, 17, 46, 47}, [&](Vec2 p) { return shape.sd(p); }, festive::crimson);
    return img;
}

engine::Image joystick_base() {
    engine::Image img(256, 256);
    const Vec2 c{128.0f, 128.0f};
    paint_flat(
        img, Box{}, [&](Vec2 p) { return sd_circle(p, c, 120.0f); }, rgb(255, 255, 255, 0.18f));
    // Spans radii 113 to 119, so the bright ring stays inside the 120 pixel disc.
    paint_flat(
        img, Box{}, [&](Vec2 p) { return std::abs(sd_circle(p, c, 116.0f)) - 3.0f; }, rgb(255, 240, 200, 0.7f));
    paint_flat(
        img, Box{}, [&](Vec2 p) { return std::abs(sd_circle(p, c, 70.0f)) - 1.2f; }, rgb(255, 255, 255, 0.35f));
    // Direction marks at the four points.
    for (int k = 0; k < 4; ++k) {
        // Quarter turns: k = 0 points right and k = 1 down, because y grows downwards.
        const float a = static_cast<float>(k) * 1.5707964f;
        const float ca = std::cos(a), sa = std::sin(a);
        auto at = [&](float along, float side) {
            // Turns a position given as distance outwards and offset sideways into image
            // coordinates, so one triangle serves the four directions.
            return Vec2{c.x + ca * along - sa * side, c.y + sa * along + ca * side};
        };
        const std::array<Vec2, 3> tri = {{at(104.0f, 0.0f), at(90.0f, -10.0f), at(90.0f, 10.0f)}};
        const ConvexShape shape(tri);
        paint_flat(
            img, around(at(97.0f, 0.0f), 12.0f), [&](Vec2 p) { return shape.sd(p); }, rgb(255, 255, 255, 0.75f));
    }
    return img;
}

// The button look at radius 56, with 6 and 118 as the matching top and bottom, plus a thin ring
// that marks the grip.
engine::Image joystick_knob() {
    engine::Image img(128, 128);
    glossy(
        img,
        [](Vec2 p) {
            return sd_circle(p, {64.0f, 62.0f}, 56.0f);
        },
        6.0f, 118.0f, false);
    paint_flat(
        img, Box{},
        [](Vec2 p) {
            return std::abs(sd_circle(p, {64.0f, 62.0f}, 28.0f)) - 2.0f;
        },
        rgb(255, 230, 170, 0.6f));
    return img;
}

engine::Image joystick_arrow() {
    engine::Image img(64, 64);
    const std::array<Vec2, 3> head = {{{32.0f, 4.0f}, {56.0f, 34.0f}, {8.0f, 34.0f}}};
    const ConvexShape tri(head);
    // The smaller of two distances joins two shapes, so head and stem become one outline without a
    // seam. The stem starts at y = 28, inside the head, which ends at 34.
    auto arrow = [&](Vec2 p) { return std::min(tri.sd(p), sd_round_box(p, {32.0f, 44.0f}, {9.0f, 16.0f}, 3.0f)); };
    // The same arrow grown by 3 pixels goes underneath and shows as a dark border.
    paint_flat(
        img, Box{}, [&](Vec2 p) { return arrow(p) - 3.0f; }, rgb(60, 20, 10, 0.8f));
    paint(img, Box{}, arrow,
          [](Vec2 p, float) { return mix(festive::ivory, festive::marigold, clamp01(p.y / 64.0f)); });
    return img;
}

engine::Image bar_frame() {
    engine::Image img(256, 48);
    auto outer = [](Vec2 p) { return pill(p, {128.0f, 24.0f}, {124.0f, 20.0f}); };
    paint(img, Box{}, outer, [](Vec2 p, float) { return mix(kRim, kRimDark, clamp01((p.y - 4.0f) / 40.0f)); });
    // The dark well is blended over the gold rather than cut out of it, inset by 4 pixels to leave
    // the rim.
    paint(
        img, Box{}, [&](Vec2 p) { return outer(p) + 4.0f; },
        [](Vec2 p, float depth) {
            return mix(rgb(30, 14, 40, 0.9f), rgb(70, 40, 90, 0.75f),
                       clamp01(depth / 6.0f) * (p.y > 24.0f ? 1.0f : 0.6f));
        });
    return img;
}

// Half sizes of 119 by 15 are one pixel less than the well in bar_frame, 120 by 16, so the fill
// fits inside the rim when both images are laid over each other.
engine::Image bar_fill() {
    engine::Image img(256, 48);
    paint(
        img, Box{},
        [](Vec2 p) {
            return pill(p, {128.0f, 24.0f}, {119.0f, 15.0f});
        },
        [](Vec2 p, float) {
            // The stripes below depend on x + y, so they lean at 45 degrees: out of every 24
            // pixels along a row, 10 are lightened. The top band is lightened on top of that.
            Color c = mix(festive::parrot, festive::lemon, clamp01(p.x / 256.0f));
            // Candy stripes, leaning like kite string.
            if (std::fmod(p.x + p.y, 24.0f) < 10.0f) c = lighten(c, 0.22f);
            if (p.y < 18.0f) c = lighten(c, 0.3f);
            return c;
        });
    return img;
}

engine::Image coin_icon() {
    engine::Image img(64, 64);
    const Vec2 c{32.0f, 32.0f};
    paint(
        img, Box{}, [&](Vec2 p) { return sd_circle(p, c, 29.0f); },
        [](Vec2 p, float) { return mix(rgb(255, 214, 80), rgb(200, 120, 10), clamp01((p.y - 3.0f) / 58.0f)); });
    paint(
        img, Box{}, [&](Vec2 p) { return sd_circle(p, c, 22.0f); },
        [&](Vec2 p, float) { return mix(rgb(255, 236, 140), rgb(236, 170, 30), clamp01((p.y - 10.0f) / 44.0f)); });
    // A thin dark ring over the border between the two discs, which makes the inner one look
    // stamped.
    paint_flat(
        img, Box{}, [&](Vec2 p) { return std::abs(sd_circle(p, c, 22.0f)) - 1.0f; }, rgb(170, 100, 10, 0.8f));
    // Embossed kite.
    const std::array<Vec2, 4> kite = {{{32.0f, 17.0f}, {44.0f, 29.0f}, {32.0f, 47.0f}, {20.0f, 29.0f}}};
    const ConvexShape shape(kite);
    // A dark copy one pixel to the right and down goes first; the bright kite then covers all but
    // a sliver of it, which reads as relief.
    paint_flat(
        img, Box{16, 14, 48, 50},
        [&](Vec2 p) {
            return shape.sd(Vec2{p.x - 1.0f, p.y - 1.0f});
        },
        rgb(150, 90, 10, 0.7f));
    paint_flat(
        img, Box{16, 14, 48, 50}, [&](Vec2 p) { return shape.sd(p); }, rgb(255, 246, 190));
    // A small blurred glint, painted last so that it lies over everything else.
    paint_flat(
        img, around(Vec2{22.0f, 16.0f}, 8.0f),
        [](Vec2 p) {
            return sd_circle(p, {22.0f, 16.0f}, 4.0f);
        },
        rgb(255, 255, 255, 0.6f), 3.0f);
    return img;
}

engine::Image pause_icon() {
    engine::Image img(64, 64);
    paint(
        img, Box{},
        [](Vec2 p) {
            return sd_circle(p, {32.0f, 32.0f}, 29.0f);
        },
        [](Vec2 p, float) { return mix(festive::rani_pink, festive::crimson, clamp01((p.y - 3.0f) / 58.0f)); });
    paint_flat(
        img, Box{},
        [](Vec2 p) {
            return std::abs(sd_circle(p, {32.0f, 32.0f}, 27.0f)) - 1.5f;
        },
        kRim);
    // Two bars, at 19.5 to 28.5 and 35.5 to 44.5, leave a gap of 7 pixels centred on the disc.
    for (float x : {24.0f, 40.0f})
        paint_flat(
            img, around(Vec2{x, 32.0f}, Vec2{4.5f, 14.0f}),
            [x](Vec2 p) {
                return sd_round_box(p, {x, 32.0f}, {4.5f, 14.0f}, 2.0f);
            },
            festive::ivory);
    return img;
}

engine::Image tap_icon() {
    engine::Image img(128, 128);
    const Vec2 tip{58.0f, 36.0f};
    for (float r : {14.0f, 23.0f, 32.0f}) {
        // Outer ripples are fainter: about 0.73, 0.56 and 0.38 for the three radii.
        const float fade = 1.0f - r / 52.0f;
        // A dark ring 7 pixels wide goes under each 4 pixel marigold one, so the ripple shows on
        // light backgrounds too. Radii 9 pixels apart keep neighbouring rings from touching.
        paint_flat(
            img, around(tip, r + 4.0f), [&](Vec2 p) { return std::abs(sd_circle(p, tip, r)) - 3.5f; },
            rgb(60, 20, 10, 0.7f * fade));
        paint_flat(
            img, around(tip, r + 2.0f), [&](Vec2 p) { return std::abs(sd_circle(p, tip, r)) - 2.0f; },
            with_alpha(festive::marigold, fade));
    }
    // Hand: index finger up to the ripple centre, curled fingers and palm below.
    auto hand = [&](Vec2 p) {
        // The parts are joined by taking the smallest distance, so the outline below runs round
        // the whole hand and not between finger and palm. The finger ends at y = 32, just above
        // the ripple centre at 36.
        float d = sd_round_box(p, {tip.x, 58.0f}, {7.0f, 26.0f}, 7.0f);           // index finger
        d = std::min(d, sd_round_box(p, {74.0f, 80.0f}, {24.0f, 22.0f}, 12.0f));  // palm
        d = std::min(d, sd_round_box(p, {72.0f, 66.0f}, {6.5f, 9.0f}, 6.0f));     // curled fingers
        d = std::min(d, sd_round_box(p, {85.0f, 69.0f}, {6.5f, 8.0f}, 6.0f));
        d = std::min(d, sd_round_box(p, {46.0f, 84.0f}, {12.0f, 6.5f}, 6.5f));    // thumb
        d = std::min(d, sd_round_box(p, {74.0f, 108.0f}, {20.0f, 12.0f}, 4.0f));  // wrist
        return d;
    };
    // Painted after the ripples, so that the hand covers them.
    paint_flat(
        img, Box{}, [&](Vec2 p) { return hand(p) - 3.5f; }, rgb(40, 24, 20));
    paint(img, Box{}, hand, [](Vec2 p, float depth) {
        return scale_rgb(mix(festive::ivory, rgb(255, 220, 190), clamp01(p.y / 128.0f)),
                         0.9f + 0.1f * clamp01(depth / 5.0f));
    });
    // A narrow band across the wrist, exactly as wide as the wrist box.
    paint_flat(
        img, around(Vec2{74.0f, 104.0f}, Vec2{20.0f, 2.0f}),
        [](Vec2 p) {
            return sd_round_box(p, {74.0f, 104.0f}, {20.0f, 2.0f}, 1.0f);
        },
        festive::saffron);
    return img;
}

}  // namespace

std::string_view ui_image_name(UiImage id) { return kNames[static_cast<std::size_t>(clamp_id(id))]; }

engine::Image ui_image(UiImage id) {
    engine::Image img;
    // The clamp makes an out-of-range id draw the nearest valid image instead of leaving img
    // empty.
    switch (clamp_id(id)) {
        case UiImage::RoundButton: img = round_button(false); break;
        case UiImage::RoundButtonPressed: img = round_button(true); break;
        case UiImage::WideButton: img = wide_button(false); break;
        case UiImage::WideButtonPressed: img = wide_button(true); break;
        case UiImage::SliderTrack: img = slider_track(); break;
        case UiImage::SliderFill: img = slider_fill(); break;
        case UiImage::SliderHandle: img = slider_handle(); break;
        case UiImage::JoystickBase: img = joystick_base(); break;
        case UiImage::JoystickKnob: img = joystick_knob(); break;
        case UiImage::JoystickArrow: img = joystick_arrow(); break;
        case UiImage::BarFrame: img = bar_frame(); break;
        case UiImage::BarFill: img = bar_fill(); break;
        case UiImage::CoinIcon: img = coin_icon(); break;
        case UiImage::PauseIcon: img = pause_icon(); break;
        case UiImage::TapIcon: img = tap_icon(); break;
    }
    // Done once here for every image, after its last layer, so the builders do not call it
    // themselves.
    bleed_edges(img);
    return img;
}

}  // namespace art
