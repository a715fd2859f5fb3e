// Cost of one frame of the engine with many idle behaviours and running sequences.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

class Idle : public Behaviour {
public:
    void update() override {}
};

class Pulse : public Behaviour {
public:
    bool on = false;
    void start() override { start_routine(beat()); }
    Routine beat() {
        on = true;
        co_await wait_seconds(0.4);
        on = false;
        co_await wait_seconds(0.4);
        start_routine(beat());
    }
};

void BM_FrameIdleBehavioursAndSequences(benchmark::State& state) {
    World w;
    const int idle = static_cast<int>(state.range(0));
    const int seqs = static_cast<int>(state.range(1));
    for (int i = 0; i < idle; ++i) w.create("idle")->add_component<Idle>();
    for (int i = 0; i < seqs; ++i) w.create("pulse")->add_component<Pulse>();
    w.run_frames(120);  // warm up: everything started, sequences cycling
    for (auto _ : state) {
        w.step();
    }
    state.counters["objects"] = static_cast<double>(w.object_count());
}
BENCHMARK(BM_FrameIdleBehavioursAndSequences)->Args({1000, 100})->Args({0, 0})->Unit(benchmark::kMicrosecond);

void BM_TriggerStepThinStrings(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = w.create("string");
        auto* box = o->add_component<BoxCollider>();
        box->is_trigger = true;
        box->size = {0.1f, 0.1f, 40.0f};
        o->transform().set_position({static_cast<float>(i) * 3.0f - 50.0f, 5, 20});
        o->transform().set_rotation(euler(-30.0f, static_cast<float>(i * 17 % 90) - 45.0f, 0));
    }
    w.run_frames(2);
    for (auto _ : state) w.step();
}
// Strings side by side along a row of rooftops: with a broad phase the step grows with the
// strings, not with their pairs.
BENCHMARK(BM_TriggerStepThinStrings)->Arg(5)->Arg(33)->Arg(129)->Arg(513)->Unit(benchmark::kMicrosecond);

// Strings from all round meeting over the player, as rivals' strings crowd about the player's
// one: args are the strings, and whether they are on a layer that does not meet itself (the
// player's string on its own layer meets them all either way).
void BM_TriggerStepCrowdedStrings(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    const bool kept_apart = state.range(1) != 0;
    if (kept_apart) w.physics().set_layers_meet(2, 2, false);
    for (int i = 0; i < n; ++i) {
        GameObject* o = w.create("string");
        auto* box = o->add_component<BoxCollider>();
        box->is_trigger = true;
        box->size = {0.1f, 0.1f, 60.0f};
        box->center = {0, 0, 30.0f};
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(n);
        o->transform().set_rotation(euler(-20.0f + static_cast<float>(i % 7), yaw, 0));
        o->transform().set_position(o->transform().forward() * -25.0f);
        o->set_layer(i == 0 ? 1 : 2);
    }
    w.run_frames(2);
    for (auto _ : state) w.step();
}
BENCHMARK(BM_TriggerStepCrowdedStrings)
    ->ArgsProduct({{33, 129}, {0, 1}})
    ->ArgNames({"strings", "kept_apart"})
    ->Unit(benchmark::kMicrosecond);

// A kite three levels down under a spawn point: it steps and turns, and the scripts ask for its
// world pose and its anchor's several times a frame, as the flight scripts do.
void BM_WorldPoseAsksOfAMovingKite(benchmark::State& state) {
    World w;
    GameObject* point = w.create("point");
    point->transform().set_position({3, 10, 40});
    point->transform().set_rotation(euler(0, 30, 0));
    GameObject* root = w.create("root", point);
    GameObject* kite = w.create("kite", root);
    GameObject* anchor = w.create("anchor", root);
    kite->transform().set_local_position({0, 8, 20});
    Transform& k = kite->transform();
    Transform& a = anchor->transform();
    float sum = 0;
    for (auto _ : state) {
        k.translate({0, 0.01f, 0.05f});
        sum += distance(a.position(), k.position());
        k.set_rotation(look_rotation_with_roll(a.position() - k.position(), 10.0f));
        a.look_at(k.position());
        sum += k.transform_point({0, 0, 1}).x + a.transform_point({0, 0, 2}).y;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_WorldPoseAsksOfAMovingKite)->Unit(benchmark::kNanosecond);

}  // namespace
