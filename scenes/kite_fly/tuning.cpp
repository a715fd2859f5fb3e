#include "scenes/kite_fly/tuning.h"

#include <future>

#include <algorithm>
#include <memory>
#include <string>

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

engine::MaterialPtr textured(const std::string& name, const std::string& shader, engine::Image image) {
    auto m = std::make_shared<engine::Material>(shader);
    m->name = name;
    m->texture = engine::make_texture(name, std::move(image));
    return m;
}

engine::Color to_color(engine::Rgba8 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
            static_cast<float>(c.a) / 255.0f};
}

// Rooftops in rows going away from the player; roofs stay below the eye near by and rise
// further out, so the far city shows above the near terraces.
std::vector<BuildingSpec> city_blocks() {
    return {
        // x, z centre; x, z size; terrace height; facade; spectators; tank; bunting
        {{-2.0f, 10.5f}, {9.0f, 7.0f}, -6.0f, 0, 3, true, true},
        {{10.5f, 13.0f}, {7.0f, 8.0f}, -5.5f, 3, 0, false, false},
        {{-12.0f, 11.5f}, {6.0f, 9.0f}, -5.5f, 5, 0, true, false},
        {{4.0f, 22.0f}, {10.0f, 8.0f}, -5.0f, 1, 4, false, true},
        {{-8.0f, 23.0f}, {8.0f, 8.0f}, -6.5f, 6, 2, true, false},
        {{-22.0f, 24.0f}, {9.0f, 8.0f}, -7.0f, 2, 0, false, true},
        {{22.0f, 27.0f}, {9.0f, 9.0f}, -7.0f, 4, 2, true, false},
        {{-3.0f, 34.0f}, {12.0f, 9.0f}, -4.0f, 7, 3, true, true},
        {{12.0f, 36.0f}, {9.0f, 9.0f}, -3.0f, 0, 0, false, false},
        {{-17.0f, 37.0f}, {10.0f, 10.0f}, -4.5f, 3, 2, false, true},
        {{30.0f, 40.0f}, {10.0f, 10.0f}, -2.0f, 5, 0, true, false},
        {{-32.0f, 40.0f}, {10.0f, 10.0f}, -2.5f, 1, 0, false, false},
        {{2.0f, 50.0f}, {12.0f, 10.0f}, -1.0f, 2, 4, false, true},
        {{-14.0f, 52.0f}, {10.0f, 10.0f}, 1.0f, 6, 0, true, false},
        {{18.0f, 53.0f}, {10.0f, 10.0f}, 0.0f, 4, 2, false, true},
        {{-30.0f, 56.0f}, {12.0f, 10.0f}, 2.5f, 0, 0, true, false},
        {{34.0f, 58.0f}, {12.0f, 10.0f}, 3.0f, 7, 0, false, false},
        {{-6.0f, 68.0f}, {14.0f, 12.0f}, 4.0f, 5, 0, true, true},
        {{12.0f, 70.0f}, {12.0f, 12.0f}, 5.0f, 1, 0, false, false},
        {{-24.0f, 72.0f}, {12.0f, 12.0f}, 6.0f, 3, 0, false, true},
        {{30.0f, 74.0f}, {14.0f, 12.0f}, 7.0f, 2, 0, true, false},
        {{0.0f, 88.0f}, {16.0f, 12.0f}, 9.0f, 6, 0, false, false},
        {{-20.0f, 90.0f}, {14.0f, 12.0f}, 8.0f, 0, 0, true, false},
        {{22.0f, 92.0f}, {14.0f, 12.0f}, 10.0f, 4, 0, false, true},
        // Far left and far right, seen when the camera turns after the kite.
        {{-34.0f, 8.0f}, {12.0f, 10.0f}, -3.0f, 4, 2, true, true},
        {{-46.0f, 24.0f}, {12.0f, 12.0f}, -1.0f, 2, 0, false, true},
        {{-30.0f, -8.0f}, {10.0f, 10.0f}, -5.0f, 5, 0, true, false},
        {{36.0f, 10.0f}, {12.0f, 10.0f}, -3.5f, 3, 2, false, true},
        {{48.0f, 26.0f}, {12.0f, 12.0f}, -1.5f, 6, 0, true, false},
        {{33.0f, -7.0f}, {10.0f, 10.0f}, -5.0f, 1, 0, false, true},
        // Behind the rivals' terraces, seen when the camera turns after the kite.
        {{-12.0f, -11.0f}, {9.0f, 9.0f}, -4.0f, 7, 2, true, false},
        {{14.0f, -11.0f}, {9.0f, 9.0f}, -4.5f, 6, 2, false, true},
    };
}

KiteFlyTuning make_default() {
    KiteFlyTuning t;

    // Left and right of the player. Each rival's string starts below the player's line of
    // flight and climbs through it in the rival's first let-out, about 13 to 25 units out, where
    // the player's string lies from 300 display metres on; its kite then flies on over the
    // city in front. A cut rival's replacement starts low again and crosses again.
    t.spawn_slots = {
        {{-7.9f, -3.8f, -2.1f}, 45.0f, 0.0f},
        {{10.4f, -4.2f, -0.5f}, -48.0f, 0.0f},
        {{-15.7f, -4.6f, 0.3f}, 55.0f, 0.0f},
        {{19.1f, -5.0f, 2.1f}, -60.0f, 0.0f},
    };
    t.city.buildings = city_blocks();

    // The pictures are pure functions of their index: make them on several cores at once, as
    // start-up waits for them.
    constexpr int kChunks = 4;
    std::vector<std::future<std::vector<engine::Image>>> kite_jobs;
    for (int c = 0; c < kChunks; ++c)
        kite_jobs.push_back(std::async(std::launch::async, [c] {
            std::vector<engine::Image> out;
            for (int i = c; i < art::kKiteDesignCount; i += kChunks) out.push_back(art::kite_design(i));
            return out;
        }));
    auto sky_job = std::async(std::launch::async, [] {
        std::vector<std::pair<art::SkyLook, engine::Image>> out;
        for (int w = 1; w <= art::kSkyCount && w <= 3; ++w) out.emplace_back(art::sky_look(w), art::skyline(w));
        return out;
    });
    auto sound_job = std::async(std::launch::async, [] {
        return std::make_pair(art::cut_cries(), art::sound(art::SoundId::PlayerCut));
    });

    std::vector<std::vector<engine::Image>> kite_chunks;
    for (auto& j : kite_jobs) kite_chunks.push_back(j.get());
    for (int i = 0; i < art::kKiteDesignCount; ++i)
        t.kite_materials.push_back(textured("Kite_" + std::to_string(i + 1), "Sprites/Default",
                                            std::move(kite_chunks[static_cast<std::size_t>(i % kChunks)]
                                                                 [static_cast<std::size_t>(i / kChunks)])));
    for (int i = 0; i < art::kKiteDesignCount; ++i)
        t.kite_tails.push_back(textured("Tail_" + std::to_string(i + 1), "Sprites/Default", art::kite_tail(i)));
    t.kite_blank = std::make_shared<engine::Material>("Sprites/Default");
    t.kite_blank->name = "Kite_Blank";

    auto skies = sky_job.get();
    for (std::size_t i = 0; i < skies.size(); ++i) {
        art::SkyLook& look = skies[i].first;
        t.skies[i] = textured("Sky_" + look.name, "Skybox/Panorama", std::move(look.image));
        t.skies[i]->set_color("_Tint", {1, 1, 1, 1});
        t.fog_colors[i] = to_color(look.fog);
        t.skylines[i] = textured("Skyline_" + std::to_string(i + 1), "Unlit/Transparent", std::move(skies[i].second));
    }

    for (int f = 0; f < art::kFacadeCount; ++f)
        t.facades.push_back(textured("Facade_" + std::to_string(f), "Unlit/Texture", art::building_facade(f)));
    t.rooftop = textured("Rooftop", "Unlit/Texture", art::rooftop_texture());
    t.parapet = std::make_shared<engine::Material>("Unlit/Color");
    t.parapet->name = "Parapet";
    t.parapet->set_color("_Color", {0.93f, 0.88f, 0.78f, 1});
    t.water_tank = textured("Water_Tank", "Sprites/Default", art::water_tank());
    t.bunting = textured("Bunting", "Sprites/Default", art::bunting_strip());
    t.kite_reel = textured("Kite_Reel", "Sprites/Default", art::kite_reel());

    for (int v = 0; v < art::kSpectatorCount; ++v) {
        std::array<std::array<engine::TexturePtr, 2>, 3> poses;
        for (int p = 0; p < 3; ++p)
            for (int f = 0; f < 2; ++f)
                poses[static_cast<std::size_t>(p)][static_cast<std::size_t>(f)] = engine::make_texture(
                    "Spectator_" + std::to_string(v) + "_" + std::to_string(p) + "_" + std::to_string(f),
                    art::spectator(v, static_cast<art::SpectatorPose>(p), f));
        t.spectator_frames.push_back(poses);
    }

    for (int i = 0; i < art::kUiImageCount; ++i) {
        const auto id = static_cast<art::UiImage>(i);
        t.ui_images.push_back(engine::make_texture(std::string(art::ui_image_name(id)), art::ui_image(id)));
    }

    auto sounds = sound_job.get();
    t.cut_cries = std::move(sounds.first);
    t.player_cut = std::move(sounds.second);
    return t;
}

}  // namespace

int KiteFlyTuning::clamp_weather(int weather) { return art::clamp_weather(weather); }

SpawnPose KiteFlyTuning::spawn_pose(int index) const {
    if (spawn_slots.empty() || index < 0) return {};
    const int n = static_cast<int>(spawn_slots.size());
    SpawnPose p = spawn_slots[static_cast<std::size_t>(index % n)];
    const float row = static_cast<float>(index / n);
    const float side = p.position.x < 0.0f ? -1.0f : 1.0f;
    p.position += row * engine::Vec3(spawn_row_step.x * side, spawn_row_step.y, spawn_row_step.z);
    return p;
}

KiteFlyTuning default_tuning() {
    // The art costs tens of milliseconds; every scene load shares one copy.
    static const KiteFlyTuning cached = make_default();
    return cached;
}

}  // namespace kite_fly
