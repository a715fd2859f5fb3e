#pragma once
// The pictures and sounds of the gameplay scene, made from the art layer. Materials exist from
// the start, but each picture is painted only when a frame first shows it: a headless run that
// draws nothing paints nothing, and of the 96 kite designs only the ones flown are made.
#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/render/render.h"

namespace kite_fly {

struct KiteFlyArt {
    std::vector<engine::MaterialPtr> kite_materials;  // kite number n at n - 1
    engine::MaterialPtr kite_blank;                   // shown until the design is chosen
    std::vector<engine::MaterialPtr> kite_tails;      // each design's ribbon, same order
    std::array<engine::MaterialPtr, 3> skies;         // weather 1, 2, 3
    std::array<engine::Color, 3> fog_colors;
    std::array<engine::MaterialPtr, 3> skylines;
    std::vector<engine::MaterialPtr> facades;
    engine::MaterialPtr rooftop;
    engine::MaterialPtr parapet;
    engine::MaterialPtr water_tank;
    engine::MaterialPtr bunting;
    engine::MaterialPtr kite_reel;
    // Spectator sprites: [variant][pose][frame] as textures; poses Stand, Clap, HandUp.
    std::vector<std::array<std::array<engine::TexturePtr, 2>, 3>> spectator_frames;
    std::vector<engine::TexturePtr> ui_images;    // by art::UiImage
    std::vector<engine::AudioClipPtr> cut_cries;  // one picked per rival cut
    engine::AudioClipPtr player_cut;
    std::vector<engine::AudioClipPtr> gameplay_music;  // one picked per level
    std::vector<engine::AudioClipPtr> win_music;       // one picked per level won
    engine::AudioClipPtr game_over;
    engine::AudioClipPtr star;  // each star lit on the level-complete screen
};

// A fresh set: materials, textures that paint themselves on first use, and the sounds.
KiteFlyArt make_scene_art();
// One set per process, shared by every load of the scene.
const KiteFlyArt& shared_art();

}  // namespace kite_fly
