/*
 * Gathers the scene's materials, textures and sounds from the art layer into one KiteFlyArt.
 * Pictures go in as callbacks that a texture runs on its first use, while flat colours, fog and
 * sounds are settled during the build. Callers that want to share one set go through the accessor
 * at the end, which builds it once.
 */
#include "scenes/kite_fly/scene_art.h"

#include <memory>
#include <string>
#include <utility>

#include "art/city.h"
#include "art/kites.h"
#include "art/props.h"
#include "art/sky.h"
#include "art/sounds.h"
#include "art/spectators.h"
#include "art/ui_skin.h"
#include "art/weather.h"

namespace kite_fly {

namespace {

constexpr engine::Color kParapetColor{0.93f, 0.88f, 0.78f, 1};  // whitewashed

// `paint` is moved into the texture and runs long after this returns, so callbacks must capture
// loop counters by value; a reference would dangle.
engine::MaterialPtr textured(const std::string& name, const std::string& shader, std::function<engine::Image()> paint) {
    auto m = std::make_shared<engine::Material>(shader);
    m->name = name;
    m->texture = engine::make_texture_on_first_use(name, std::move(paint));
    return m;
}

// Maps 0..255 on to 0..1 for each channel, alpha included: 255 gives 1.0 and 51 gives 0.2.
engine::Color to_color(engine::Rgba8 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
            static_cast<float>(c.a) / 255.0f};
}

}  // namespace

KiteFlyArt make_scene_art() {
    KiteFlyArt a;
    // Kites and tails are pushed in the same pass, so one index finds a design and its ribbon.
    // Names count from 1: i = 0 makes "Kite_1" and "Tail_1".
    for (int i = 0; i < art::kKiteDesignCount; ++i) {
        const std::string n = std::to_string(i + 1);
        a.kite_materials.push_back(textured("Kite_" + n, "Sprites/Default", [i] { return art::kite_design(i); }));
        a.kite_tails.push_back(textured("Tail_" + n, "Sprites/Default", [i] { return art::kite_tail(i); }));
    }
    a.kite_blank = std::make_shared<engine::Material>("Sprites/Default");
    a.kite_blank->name = "Kite_Blank";

    // Weathers count from 1 and slots from 0, so weather 3 fills slot 2. The arrays hold three
    // entries; a further weather needs them enlarged first.
    for (int w = art::kWeatherClearDay; w <= art::kWeatherNight; ++w) {
        const auto i = static_cast<std::size_t>(w - 1);
        // The name and fog colour are needed at once, so they come from sky_light; the sky's image
        // waits in the callback.
        const art::SkyLook light = art::sky_light(w);
        a.skies[i] = textured("Sky_" + light.name, "Skybox/Panorama", [w] { return art::sky_look(w).image; });
        a.skies[i]->set_color("_Tint", {1, 1, 1, 1});
        a.fog_colors[i] = to_color(light.fog);
        a.skylines[i] = textured("Skyline_" + std::to_string(w), "Unlit/Transparent", [w] { return art::skyline(w); });
    }

    for (int f = 0; f < art::kFacadeCount; ++f)
        a.facades.push_back(
            textured("Facade_" + std::to_string(f), "Unlit/Texture", [f] { return art::building_facade(f); }));
    a.rooftop = textured("Rooftop", "Unlit/Texture", [] { return art::rooftop_texture(); });
    a.parapet = std::make_shared<engine::Material>("Unlit/Color");
    a.parapet->name = "Parapet";
    a.parapet->set_color("_Color", kParapetColor);
    a.water_tank = textured("Water_Tank", "Sprites/Default", art::water_tank);
    a.bunting = textured("Bunting", "Sprites/Default", art::bunting_strip);
    a.kite_reel = textured("Kite_Reel", "Sprites/Default", art::kite_reel);

    // The pose index is cast straight to SpectatorPose, so the enum's order decides which pose
    // lands in which slot.
    for (int v = 0; v < art::kSpectatorCount; ++v) {
        std::array<std::array<engine::TexturePtr, 2>, 3> poses;
        for (int p = 0; p < 3; ++p)
            for (int f = 0; f < 2; ++f)
                poses[static_cast<std::size_t>(p)][static_cast<std::size_t>(f)] = engine::make_texture_on_first_use(
                    "Spectator_" + std::to_string(v) + "_" + std::to_string(p) + "_" + std::to_string(f),
                    [v, p, f] { return art::spectator(v, static_cast<art::SpectatorPose>(p), f); });
        a.spectator_frames.push_back(poses);
    }

    // Pushed in enum order from 0, so a UiImage value serves directly as the index.
    for (int i = 0; i < art::kUiImageCount; ++i) {
        const auto id = static_cast<art::UiImage>(i);
        a.ui_images.push_back(
            engine::make_texture_on_first_use(std::string(art::ui_image_name(id)), [id] { return art::ui_image(id); }));
    }

    // Sounds are made now: a clip's length rules how long its one-shot object lives.
    a.cut_cries = art::cut_cries();
    a.player_cut = art::sound(art::SoundId::PlayerCut);
    a.gameplay_music = art::gameplay_music();
    a.win_music = art::level_up_sounds();
    a.game_over = art::sound(art::SoundId::GameOver);
    a.star = art::sound(art::SoundId::Coin);
    return a;
}

// The set is built on the first call and lives until the process ends. Const covers the set, not
// the materials its pointers lead to: a change made to one of those shows in later scene loads
// too.
const KiteFlyArt& shared_art() {
    static const KiteFlyArt art_set = make_scene_art();
    return art_set;
}

}  // namespace kite_fly
