// What the SDK stand-ins cost the frame: an analytics event written to the outbox on disk (it
// is committed as it is reported, on the frame thread), and a frame of the simulated network
// with loads in flight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/world.h"
#include "sdk/analytics/outbox.h"
#include "sdk/platform.h"

namespace {

void BM_OutboxAppendOnDisk(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("kite-bench-outbox-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto box = sdk::analytics::Outbox::open(dir, static_cast<std::size_t>(state.range(0)));
    sdk::analytics::OutboxEvent e;
    e.status = 1;
    e.ad_type = 6;
    e.sdk_name = e.placement = "INS_ADS_CALL";
    for (auto _ : state) benchmark::DoNotOptimize(box->append(e));
    box.reset();
    std::filesystem::remove_all(dir);
}
// A fresh outbox, and one full to its bound (every append also drops the oldest).
BENCHMARK(BM_OutboxAppendOnDisk)->Arg(1000000)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_NetworkFrameWithLoadsInFlight(benchmark::State& state) {
    engine::World w;
    auto& net = sdk::sim_network(w);
    int answers = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            net.load("AdMob", sdk::sim::Format::Interstitial, "u",
                     [&answers](const sdk::sim::LoadResult&) { ++answers; });
        w.step();
    }
    benchmark::DoNotOptimize(answers);
}
BENCHMARK(BM_NetworkFrameWithLoadsInFlight)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
