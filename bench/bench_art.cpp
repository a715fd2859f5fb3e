// What start-up pays for the procedural art and sound.
#include <benchmark/benchmark.h>

#include "art/city.h"
#include "art/kites.h"
#include "art/props.h"
#include "art/sky.h"
#include "art/sounds.h"
#include "art/spectators.h"
#include "art/ui_skin.h"

// One iteration makes the whole set, so the time is the total and not the cost of one design.
// DoNotOptimize keeps the compiler from dropping results nobody reads.
static void BM_AllKiteDesigns(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < art::kKiteDesignCount; ++i) benchmark::DoNotOptimize(art::kite_design(i));
}
BENCHMARK(BM_AllKiteDesigns)->Unit(benchmark::kMillisecond);

static void BM_SkyAndSkyline(benchmark::State& state) {
    const int weather = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(art::sky_look(weather));
        benchmark::DoNotOptimize(art::skyline(weather));
    }
}
// Runs once for each weather, 1 to 3, and reports each apart, so a costly one stands out.
BENCHMARK(BM_SkyAndSkyline)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// A single figure for all these images; to find which one grew, time them apart. Spectators count
// once per variant, pose and frame, so a new pose must be added to the list by hand.
static void BM_CityPropsPeopleUi(benchmark::State& state) {
    for (auto _ : state) {
        for (int v = 0; v < art::kFacadeCount; ++v) benchmark::DoNotOptimize(art::building_facade(v));
        benchmark::DoNotOptimize(art::rooftop_texture());
        benchmark::DoNotOptimize(art::bunting_strip());
        benchmark::DoNotOptimize(art::water_tank());
        benchmark::DoNotOptimize(art::kite_reel());
        for (int v = 0; v < art::kSpectatorCount; ++v)
            for (auto pose : {art::SpectatorPose::Stand, art::SpectatorPose::Clap, art::SpectatorPose::HandUp})
                for (int f = 0; f < art::kSpectatorFrames; ++f) benchmark::DoNotOptimize(art::spectator(v, pose, f));
        for (int i = 0; i < art::kUiImageCount; ++i)
            benchmark::DoNotOptimize(art::ui_image(static_cast<art::UiImage>(i)));
    }
}
BENCHMARK(BM_CityPropsPeopleUi)->Unit(benchmark::kMillisecond);

// The cast relies on sound ids running from 0 without gaps up to kSoundCount - 1.
static void BM_AllSounds(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < art::kSoundCount; ++i)
            benchmark::DoNotOptimize(art::make_sound(static_cast<art::SoundId>(i)));
}
BENCHMARK(BM_AllSounds)->Unit(benchmark::kMillisecond);
