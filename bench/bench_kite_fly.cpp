// One logic frame of the gameplay scene (no drawing) once play is under way, with the designed
// four spawn points, with thirty-two and with a hundred and twenty-eight. The player holds a string length and wins every fight;
// a kite lost to a double contact is replaced by reloading, off the clock.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/flight/kite_fly.h"
#include "game/level/playarea.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/tuning.h"
#include "scenes/registry.h"
#include "support/fresh_level.h"

namespace {

namespace n = kite_fly_names;

using fresh_level::reset_level_flags;

struct Play {
    engine::Button* tap = nullptr;

    void start(engine::World& w) {
        reset_level_flags();
        w.load_scene_now("Kite_Fly");
        w.step();
        if (auto* s = w.find(n::kSlider)->get_component<engine::Slider>()) s->set_value(500.0f);
        tap = w.find(n::kTapButton)->get_component<engine::Button>();
        w.run_seconds(5.0);  // kites out, rivals in their routines
    }
    // Out of line, so a profiler can count the cost of one frame
    // (valgrind --tool=callgrind --toggle-collect='*Play::frame*').
    [[gnu::noinline]] void frame(engine::World& w) {
        w.step();
        if (Kite_Fly::Kite_Patch == 1.0f) {
            tap->press();
            tap->release();
        }
    }
};

void BM_KiteFlyLogicFrame(benchmark::State& state) {
    engine::World w;
    w.random().seed(42);
    kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
    t.spawn_point_count = static_cast<int>(state.range(0));
    register_scenes(w, t);
    Play play;
    play.start(w);
    int reloads = 0;
    for (auto _ : state) {
        play.frame(w);
        if (Kite_Fly::Cut_PlayerKite == 1) {
            state.PauseTiming();
            play.start(w);
            ++reloads;
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = static_cast<double>(w.object_count());
    state.counters["colliders"] = static_cast<double>(w.physics().collider_count());
    state.counters["reloads"] = reloads;
    reset_level_flags();
}
BENCHMARK(BM_KiteFlyLogicFrame)->Arg(4)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
// The same frames, a fixed number of them, so that instruction counts under callgrind compare
// from one build to the next: --benchmark_filter=Counted.
BENCHMARK(BM_KiteFlyLogicFrame)
    ->Name("BM_KiteFlyLogicFrameCounted")
    ->Arg(4)
    ->Arg(32)
    ->Arg(128)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
// Ten times as many: by then every rival is up and some wait between moves, as in the timed run.
BENCHMARK(BM_KiteFlyLogicFrame)
    ->Name("BM_KiteFlyLogicFrameCountedLong")
    ->Arg(32)
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
