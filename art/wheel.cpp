/*
 * Paints a prize wheel and its pointer, and builds the clicking of the wheel as it turns. Angles
 * run counter-clockwise from the top with sector k centred at 45k degrees; the painting, the
 * sector lookup and the click times all rest on that convention, so they must change together.
 * Shapes are laid back to front, later ones covering the ends of earlier ones. Both sound
 * functions go through spin_frames and spin_samples, which keeps their results alike.
 */
#include "art/wheel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/paint.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Segments a..g of a seven-segment digit, the classic layout.
constexpr unsigned char kDigitSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Writes `text` (digits) centred on `c`, its up along `up` (unit, image coords), strokes of
// `height` / 6, outlined so it reads on every sector colour.
void write_number(engine::Image& img, const std::string& text, Vec2 c, Vec2 up, float height) {
    // A quarter turn of up: with up at {0, -1}, the top of the picture, right is {1, 0}.
    const Vec2 right{-up.y, up.x};
    const float w = height * 0.5f, gap = height * 0.22f;
    const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
    auto at = [&](float u, float v) {  // u right from the text's left, v up from its bottom
        const float du = u - total * 0.5f, dv = v - height * 0.5f;
        return Vec2{c.x + right.x * du + up.x * dv, c.y + right.y * du + up.y * dv};
    };
    // The dark pass finishes for the whole text before the light one starts, so no digit's outline
    // covers its neighbour's stroke.
    for (int pass = 0; pass < 2; ++pass) {
        const float width = pass == 0 ? height * 0.30f : height * 0.17f;
        const Color col = pass == 0 ? rgb(60, 20, 40, 0.9f) : rgb(255, 250, 235);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int digit = text[i] - '0';
            // A character that is not a digit draws nothing but still takes up its place in the
            // width.
            if (digit < 0 || digit > 9) continue;
            const float x0 = static_cast<float>(i) * (w + gap), x1 = x0 + w;
            const Vec2 seg[7][2] = {{at(x0, height), at(x1, height)},
                                    {at(x1, height), at(x1, height * 0.5f)},
                                    {at(x1, height * 0.5f), at(x1, 0)},
                                    {at(x0, 0), at(x1, 0)},
                                    {at(x0, 0), at(x0, height * 0.5f)},
                                    {at(x0, height * 0.5f), at(x0, height)},
                                    {at(x0, height * 0.5f), at(x1, height * 0.5f)}};
            for (int s = 0; s < 7; ++s)
                if (kDigitSegments[digit] & (1u << s)) stroke_line(img, seg[s][0], seg[s][1], width, col);
        }
    }
}

// Unit vector of an angle counter-clockwise from the top, in image coords (y down).
Vec2 direction(float degrees) {
    // 0 gives {0, -1}, the top; 90 gives {-1, 0}, the left.
    const float a = degrees * kPi / 180.0f;
    return {-std::sin(a), -std::cos(a)};
}

}  // namespace

std::array<Color, kWheelSectors> wheel_sector_colors() {
    return {rgb(255, 140, 26), rgb(214, 38, 120), rgb(22, 160, 150), rgb(120, 60, 190),
            rgb(70, 170, 60),  rgb(225, 50, 45),  rgb(40, 110, 215), rgb(245, 200, 30)};
}

int wheel_sector_at(float degrees) {
    // The half-sector shift makes sector 0 span -22.5 to 22.5. fmod keeps the sign of its input,
    // hence the added 360 and second fmod: -30 becomes -7.5, then 352.5, which is sector 7.
    const float a = std::fmod(std::fmod(degrees + 22.5f, 360.0f) + 360.0f, 360.0f);
    const int k = static_cast<int>(a / 45.0f);
    return k < 0 ? 0 : (k >= kWheelSectors ? kWheelSectors - 1 : k);
}

engine::Image fortune_wheel(std::span<const int> prizes, int size) {
    engine::Image img(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    const Vec2 c{half, half};
    const float rim = half * 0.10f;
    const float face = half - rim;
    const auto colors = wheel_sector_colors();

    // The face: each pixel takes its sector's colour, a little lighter towards the middle.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c.x, dy = static_cast<float>(y) + 0.5f - c.y;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The extra pixel runs the face slightly under the rim, which is painted later, so no
            // gap shows between them.
            const float cov = coverage(r - face - 1.0f);
            if (cov <= 0) continue;
            // The inverse of direction(). It yields -180 to 180, and wheel_sector_at wraps the
            // negative half.
            const float ccw = std::atan2(-dx, -dy) * 180.0f / kPi;
            Color col = lighten(colors[static_cast<std::size_t>(wheel_sector_at(ccw))], 0.18f * (1.0f - r / face));
            col.a = cov;
            img.at(x, y) = to_rgba8(col);
        }
    // Sector borders, the rim and its lamps, the hub.
    for (int k = 0; k < kWheelSectors; ++k) {
        // Borders lie half a sector off the centres: 22.5, 67.5 and so on.
        const Vec2 d = direction(22.5f + 45.0f * static_cast<float>(k));
        stroke_line(img, c, {c.x + d.x * face, c.y + d.y * face}, half * 0.022f, rgb(255, 236, 170));
    }
    fill_ring(img, c, half - rim * 0.5f, rim, rgb(200, 140, 30));
    fill_ring(img, c, half - rim * 0.5f, rim * 0.55f, rgb(245, 190, 50));
    for (int k = 0; k < 2 * kWheelSectors; ++k) {
        // Sixteen lamps, 22.5 degrees apart and starting at 11.25, so none sits on a sector's
        // centre or border.
        const Vec2 d = direction(11.25f + 22.5f * static_cast<float>(k));
        const Vec2 p{c.x + d.x * (half - rim * 0.5f), c.y + d.y * (half - rim * 0.5f)};
        fill_circle(img, p, rim * 0.30f, k % 2 ? rgb(255, 255, 230) : rgb(255, 90, 60));
    }
    // The prizes, reading outwards, each over a small coin.
    const std::size_t n = prizes.size() < kWheelSectors ? prizes.size() : kWheelSectors;
    // Missing prizes leave the last sectors bare and extra ones are ignored. Passing d as the up
    // direction points the digits' tops at the rim, so the sector at the top reads upright.
    for (std::size_t k = 0; k < n; ++k) {
        const Vec2 d = direction(45.0f * static_cast<float>(k));
        const Vec2 coin{c.x + d.x * face * 0.40f, c.y + d.y * face * 0.40f};
        fill_circle(img, coin, face * 0.075f, rgb(150, 95, 10));
        fill_circle(img, coin, face * 0.060f, rgb(255, 205, 50));
        write_number(img, std::to_string(prizes[k]), {c.x + d.x * face * 0.68f, c.y + d.y * face * 0.68f}, d,
                     face * 0.17f);
    }
    // Painted after the borders to hide where they meet.
    fill_circle(img, c, face * 0.16f, rgb(150, 95, 10));
    fill_circle(img, c, face * 0.13f, rgb(250, 200, 60));
    fill_circle(img, c, face * 0.05f, rgb(200, 60, 40));
    return img;
}

engine::Image wheel_pointer() {
    engine::Image img(64, 80);
    const Vec2 outer[3] = {{4, 6}, {60, 6}, {32, 78}};
    const Vec2 inner[3] = {{13, 12}, {51, 12}, {32, 66}};
    fill_convex(img, outer, rgb(150, 95, 10));
    fill_convex(img, inner, rgb(235, 45, 50));
    fill_circle(img, {32, 20}, 7, rgb(255, 220, 90));
    bleed_edges(img);
    return img;
}

namespace {

// Room for one whole tick after the turn lets a click near the end ring out: 3 seconds at 44100
// with a 2000-frame tick gives 134300.
std::size_t spin_frames(std::size_t tick_frames, int rate, float seconds) {
    return static_cast<std::size_t>(seconds * static_cast<float>(rate)) + tick_frames;
}

std::vector<float> spin_samples(const std::vector<float>& tick, int sample_rate, float seconds, float degrees) {
    const float rate = static_cast<float>(sample_rate);
    std::vector<float> out(spin_frames(tick.size(), sample_rate, seconds), 0.0f);
    auto turned = [&](float t) {  // degrees turned after t seconds
        const float u = t / seconds;
        // Speed is zero at both ends and half the turn is done at half time: u = 0.5 gives 0.125 *
        // 4 = 0.5.
        return degrees * u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
    };
    // The turn starts with a sector's centre at the pointer, so the first click comes after 22.5
    // degrees; a turn of 360 gives eight.
    for (float border = 22.5f; border < degrees; border += 45.0f) {
        float lo = 0, hi = seconds;  // the curve only rises: halve the interval down to a sample
        // lo stays before the border and hi at or past it, so hi closes in on the crossing time.
        for (int i = 0; i < 30; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (turned(mid) < border ? lo : hi) = mid;
        }
        const auto at = static_cast<std::size_t>(hi * rate);
        // Fast clicks overlap and add up, so each sum is clamped to the sample range.
        for (std::size_t i = 0; i < tick.size() && at + i < out.size(); ++i)
            out[at + i] = std::clamp(out[at + i] + tick[i] * 0.7f, -1.0f, 1.0f);
    }
    return out;
}

}  // namespace

engine::AudioClip wheel_spin_sound(const engine::AudioClip& tick, float seconds, float degrees) {
    engine::AudioClip out;
    out.name = "Wheel_Spin";
    out.sample_rate = tick.sample_rate;
    out.samples = spin_samples(tick.pcm(), tick.sample_rate, seconds, degrees);
    return out;
}

engine::AudioClipPtr wheel_spin_sound_on_first_use(engine::AudioClipPtr tick, float seconds, float degrees) {
    // Rate and length are read before the lambda moves tick away, since argument evaluation order
    // is not fixed. tick must not be null. The length promised here holds only if frame_count()
    // equals the size of pcm().
    const int rate = tick->sample_rate;
    const std::size_t frames = spin_frames(tick->frame_count(), rate, seconds);
    return std::make_shared<const engine::AudioClip>(
        "Wheel_Spin", rate, frames,
        [tick = std::move(tick), rate, seconds, degrees] { return spin_samples(tick->pcm(), rate, seconds, degrees); });
}

}  // namespace art
