#pragma once
// Sky backdrops, one per weather, with the light that goes with them.
#include <string>

#include "art/weather.h"
#include "engine/render/image.h"

namespace art {

constexpr int kSkyCount = 3;
constexpr int kSkyWidth = 512;
constexpr int kSkyHeight = 256;

struct SkyLook {
    std::string name;
    engine::Image image;    // opaque, sun or moon, clouds and stars baked in
    engine::Rgba8 ambient;  // light on the scene: full white only on a clear day
    engine::Rgba8 fog;      // colour the far city fades into
    bool has_sun = false;
    bool has_stars = false;
};

// Weather 1 clear day, 2 hazy evening, 3 night; others clamp to the nearest.
SkyLook sky_look(int weather);
// The same look without its picture (`image` empty): what a scene needs before it draws.
SkyLook sky_light(int weather);

}  // namespace art
