// One load of the gameplay scene, as the loading screen asks for it between levels: the old
// scene goes and the new one is built. With the meshes on the shelf a load places objects
// only; with a fresh shelf every load it makes the city's meshes too, as it did before.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/kite_fly_scene.h"
#include "scenes/kite_fly/meshes.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"
#include "support/fresh_level.h"

namespace {

void load_scene(benchmark::State& state, bool fresh_shelf_each_load) {
    engine::World w;
    w.random().seed(42);
    w.prefs().set_int(keys::SelectedWeather, 1);
    const kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
    kite_fly::MeshShelf kept;
    w.register_scene("Kite_Fly", 2, [&](engine::World& world) {
        kite_fly::MeshShelf fresh;
        kite_fly::build_kite_fly(world, t, kite_fly::shared_art(), fresh_shelf_each_load ? fresh : kept);
    });
    fresh_level::reset_level_flags();
    w.load_scene_now("Kite_Fly");  // the art and a first set of meshes, off the clock
    w.step();
    for (auto _ : state) {
        // As between levels: asked for in a frame, done at its end; the frame is one of play.
        fresh_level::reset_level_flags();
        w.load_scene("Kite_Fly");
        w.step();
    }
    std::size_t live = 0;
    for (const auto& o : w.objects()) live += o->is_alive() ? 1 : 0;
    state.counters["objects"] = static_cast<double>(live);
    fresh_level::reset_level_flags();
}

void BM_KiteFlySceneLoad(benchmark::State& state) { load_scene(state, false); }
void BM_KiteFlySceneLoadMakingMeshes(benchmark::State& state) { load_scene(state, true); }

BENCHMARK(BM_KiteFlySceneLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KiteFlySceneLoadMakingMeshes)->Unit(benchmark::kMicrosecond);

}  // namespace
