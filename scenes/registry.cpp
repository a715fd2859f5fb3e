#include "scenes/registry.h"

#include <memory>

#include "game/state/scenes.h"
#include "scenes/kite_fly/kite_fly_scene.h"
#include "scenes/loading/loading_scene.h"

void register_scenes(engine::World& world, const kite_fly::KiteFlyTuning& kite_fly) {
    // The builder keeps its own copy: a restart rebuilds from the same values.
    auto tuning = std::make_shared<const kite_fly::KiteFlyTuning>(kite_fly);
    world.register_scene(std::string(scenes::Kite_Fly), scenes::kKiteFlyBuildIndex,
                         [tuning](engine::World& w) { kite_fly::build_kite_fly(w, *tuning); });
    world.register_scene(std::string(scenes::Loading), scenes::kLoadingBuildIndex,
                         [](engine::World& w) { loading::build_loading(w); });
}
