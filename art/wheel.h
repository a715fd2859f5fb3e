#pragma once
// The fortune wheel's face: eight coloured sectors with their coin prizes written on them, a
// gold rim with lamps and a hub; and the pointer that sits over the wheel's top.
#include <array>
#include <span>

#include "art/color.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"

namespace art {

constexpr int kWheelSectors = 8;

// Sector k is centred k x 45 degrees counter-clockwise from the top of the picture.
std::array<Color, kWheelSectors> wheel_sector_colors();
// Which sector a point of the face belongs to, by its angle counter-clockwise from the top
// (degrees, any value).
int wheel_sector_at(float degrees_ccw_from_top);

// `prizes[k]` is written on sector k. Square, `size` pixels.
engine::Image fortune_wheel(std::span<const int> prizes, int size = 512);
// Points down at the wheel; its tip is the middle of the bottom edge.
engine::Image wheel_pointer();

// The wheel turning: one `tick` each time a sector border passes the pointer, over a turn of
// `degrees` in `seconds` that starts and stops smoothly (the spin's own curve), so the clicks
// race and then slow to the stop.
engine::AudioClip wheel_spin_sound(const engine::AudioClip& tick, float seconds, float degrees);
// The same sound, made when it is first played: its length is known at once, its samples only
// then, so a start that never spins the wheel never makes them.
engine::AudioClipPtr wheel_spin_sound_on_first_use(engine::AudioClipPtr tick, float seconds, float degrees);

}  // namespace art
