/*
 * Draws one rooftop spectator as a small sprite from flat shapes. The variant selects a row of
 * colours and clothing flags, while pose and frame only change the arms. Shapes are layered from
 * back to front: legs or skirt, torso, arms, then head, so reordering them changes what covers
 * what. Nothing is cached, and a call returns a new image.
 */
#include "art/spectators.h"

#include <algorithm>
#include <array>

#include "art/color.h"
#include "art/paint.h"

namespace art {

namespace {

// The look of one variant. The rows of kPeople fill it by position, so a new field has to be added
// to them in the same place.
struct Person {
    Color skin, top, bottom, accent;
    bool skirt;    // ghagra or sari instead of trousers
    bool cap;      // white cap for the men who wear one
    bool dupatta;  // scarf across the chest
};

constexpr std::array<Person, kSpectatorCount> kPeople = {{
    {rgb(222, 170, 128), festive::saffron, rgb(240, 236, 226), festive::crimson, false, true, false},
    {rgb(196, 138, 98), festive::rani_pink, festive::parrot, festive::lemon, true, false, true},
    {rgb(160, 108, 74), festive::royal_blue, rgb(60, 56, 70), festive::ivory, false, false, false},
    {rgb(214, 160, 118), festive::lemon, festive::crimson, festive::royal_blue, true, false, true},
    {rgb(124, 82, 56), festive::parrot, rgb(200, 180, 140), festive::saffron, false, true, false},
    {rgb(180, 124, 88), festive::turquoise, festive::magenta, festive::marigold, true, false, false},
}};

constexpr Color kHair = rgb(26, 20, 20);

}  // namespace

engine::Image spectator(int variant, SpectatorPose pose, int frame) {
    // Clamped because it indexes the table: variant 9 gives the last person and -1 the first.
    const Person& who = kPeople[static_cast<std::size_t>(std::clamp(variant, 0, kSpectatorCount - 1))];
    frame = std::clamp(frame, 0, kSpectatorFrames - 1);
    engine::Image img(kSpectatorWidth, kSpectatorHeight);
    // The middle of the 32 pixel width. Most shapes are placed relative to it, and y grows
    // downwards to the soles at 63.
    constexpr float cx = 16.0f;
    const Vec2 shoulder_l{cx - 6.0f, 22.0f}, shoulder_r{cx + 6.0f, 22.0f};

    // Legs or skirt, then the body.
    if (who.skirt) {
        // The skirt flares from 12 pixels at the waist to 18 at the hem.
        fill_convex(
            img, std::array<Vec2, 4>{{{cx - 6.0f, 38.0f}, {cx + 6.0f, 38.0f}, {cx + 9.0f, 61.0f}, {cx - 9.0f, 61.0f}}},
            who.bottom);
        fill_rect(img, cx - 9.0f, 57.0f, cx + 9.0f, 59.0f, who.accent);
    } else {
        fill_rect(img, cx - 5.5f, 38.0f, cx - 0.8f, 61.0f, who.bottom);
        fill_rect(img, cx + 0.8f, 38.0f, cx + 5.5f, 61.0f, who.bottom);
    }
    fill_rect(img, cx - 7.0f, 61.0f, cx - 1.0f, 63.0f, rgb(60, 40, 30));  // sandals
    fill_rect(img, cx + 1.0f, 61.0f, cx + 7.0f, 63.0f, rgb(60, 40, 30));
    fill_round_rect(img, {cx, 30.5f}, {7.0f, 10.0f}, 3.0f, who.top);
    // A darker hem over the lower end of the torso, to part it from the legs.
    fill_rect(img, cx - 7.0f, 38.0f, cx + 7.0f, 40.0f, scale_rgb(who.top, 0.8f));
    if (who.dupatta) stroke_line(img, {cx - 6.0f, 22.0f}, {cx + 6.0f, 38.0f}, 3.0f, who.accent);
    else fill_rect(img, cx - 0.8f, 22.0f, cx + 0.8f, 30.0f, who.accent);  // kurta placket

    // Arms: a sleeve from the shoulder, then the hand.
    auto arm = [&](Vec2 from, Vec2 elbow, Vec2 hand) {
        // The sleeve goes first, so that the bare forearm overlaps it at the elbow.
        stroke_line(img, from, elbow, 3.6f, who.top);
        stroke_line(img, elbow, hand, 3.0f, who.skin);
        fill_circle(img, hand, 1.9f, who.skin);
    };
    // A pose that matches no case would leave the figure without arms.
    switch (pose) {
        case SpectatorPose::Stand:
            arm(shoulder_l, {cx - 8.0f, 30.0f}, {cx - 8.5f, 37.0f});
            arm(shoulder_r, {cx + 8.0f, 30.0f}, {cx + 8.5f, 37.0f});
            break;
        case SpectatorPose::Clap: {
            // Hands up in front of the chin: frame 0 they meet, frame 1 they are apart.
            const float apart = frame == 0 ? 1.0f : 6.0f;
            arm(shoulder_l, {cx - 10.0f, 27.0f}, {cx - apart, 19.5f});
            arm(shoulder_r, {cx + 10.0f, 27.0f}, {cx + apart, 19.5f});
            break;
        }
        case SpectatorPose::HandUp: {
            // One arm stays down, the other waves above the head.
            arm(shoulder_l, {cx - 8.0f, 30.0f}, {cx - 8.5f, 37.0f});
            // Only the hand moves between frames, from x = 27 to x = 22; the elbow stays put, so
            // the forearm swings.
            const Vec2 hand = frame == 0 ? Vec2{cx + 11.0f, 4.0f} : Vec2{cx + 6.0f, 3.0f};
            arm(shoulder_r, {cx + 9.5f, 14.0f}, hand);
            break;
        }
    }

    // Head: neck, face, hair, and a cap for some.
    fill_rect(img, cx - 1.8f, 16.0f, cx + 1.8f, 21.0f, who.skin);
    fill_circle(img, {cx, 12.0f}, 5.5f, who.skin);
    // The hair disc covers most of the face, and the smaller skin disc set 3 pixels lower brings
    // the face back. What remains is hair from about y = 4.4 to 8.2 on top, so these two must keep
    // their order.
    fill_circle(img, {cx, 10.0f}, 5.6f, kHair);
    fill_circle(img, {cx, 13.0f}, 4.8f, who.skin);
    if (who.skirt) fill_circle(img, {cx + 4.5f, 12.0f}, 2.6f, kHair);  // bun
    if (who.cap) fill_round_rect(img, {cx, 7.0f}, {5.5f, 2.6f}, 1.2f, rgb(246, 244, 236));
    fill_circle(img, {cx - 1.8f, 12.5f}, 0.7f, kHair);  // eyes
    fill_circle(img, {cx + 1.8f, 12.5f}, 0.7f, kHair);
    // Comes last because it has to see the finished outline; shapes added after it would be
    // missed.
    bleed_edges(img);
    return img;
}

}  // namespace art
