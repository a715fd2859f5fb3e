/*
 * Hands the world one builder for each of three scenes. The Home and Kite_Fly builders hold their
 * tuning through a shared pointer to a constant copy, so the caller's arguments need not outlive
 * the call.
 */
#include "scenes/registry.h"

#include <memory>

#include "game/state/scenes.h"
#include "scenes/home/home_scene.h"
#include "scenes/kite_fly/kite_fly_scene.h"
#include "scenes/loading/loading_scene.h"

void register_scenes(engine::World& world, const kite_fly::KiteFlyTuning& kite_fly, const home::HomeTuning& home) {
    // Each builder keeps its own copy: a reload rebuilds from the same values.
    auto home_tuning = std::make_shared<const home::HomeTuning>(home);
    world.register_scene(std::string(scenes::Home), scenes::kHomeBuildIndex,
                         [home_tuning](engine::World& w) { home::build_home(w, *home_tuning); });
    auto tuning = std::make_shared<const kite_fly::KiteFlyTuning>(kite_fly);
    world.register_scene(std::string(scenes::Kite_Fly), scenes::kKiteFlyBuildIndex,
                         [tuning](engine::World& w) { kite_fly::build_kite_fly(w, *tuning); });
    // Captures nothing: build_loading falls back on default_tuning(), whose static value lasts for
    // the run.
    world.register_scene(std::string(scenes::Loading), scenes::kLoadingBuildIndex,
                         [](engine::World& w) { loading::build_loading(w); });
}
