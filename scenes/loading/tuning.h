#pragma once
// Designer values of the loading scene: what the screen shows and where.
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"

namespace loading {

struct LoadingTuning {
    int weather = 2;  // the evening sky and skyline behind the bar
    std::string title = "KITE FIGHT";
    int title_font = 84;
    engine::Vec2 title_center{640, 170};
    std::string caption = "Loading...";
    int caption_font = 30;
    engine::Vec2 caption_center{640, 560};
    std::vector<std::string> tips{
        "Tap fast when strings cross: more than three taps in 1.6 seconds cuts the rival.",
        "Khech pulls your kite in, Dhil lets it out.",
        "Cut every rival of the level to win it, and coins with it.",
    };
    int tip_font = 24;
    engine::Vec2 tip_center{640, 660};
    engine::Vec2 bar_center{640, 610};
    engine::Vec2 bar_size{640, 56};
    // Kites drifting over the rooftops, by design index, with where they hang and tilt.
    struct KiteSpot {
        int design;
        engine::Vec2 center;
        float size;
        float tilt;  // degrees
    };
    std::vector<KiteSpot> kites{
        {0, {220, 300}, 150, -12}, {7, {1060, 270}, 170, 10}, {19, {420, 420}, 110, 6}, {33, {880, 410}, 120, -8}};
    float bunting_y = 250;  // a string of flags across the sky, in canvas units

    // Textures made from the art at start-up.
    engine::TexturePtr sky, skyline, bunting, bar_frame, bar_fill;
    std::vector<engine::TexturePtr> kite_images;  // one per spot
};

// Values above with the textures drawn.
const LoadingTuning& default_tuning();
// Which tip a visit shows: the nearest valid entry for any number.
const std::string& tip_for(const LoadingTuning& t, int visit);

}  // namespace loading
