// Frame cost of the gameplay scene, headless: the logic alone, the draw list alone, and a
// whole frame drawn by the software renderer at 1280x720; with 4 and 32 spawn points.
// Also the time from nothing to the first drawn frame, the peak memory of the process, and
// the screenshot's PNG write.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/soft_raster.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "scenes/registry.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Game {
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::in_memory();
    engine::World world;

    explicit Game(int spawn_points) {
        world.set_prefs(prefs.get());
        world.random().seed(1);
        kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
        t.spawn_point_count = spawn_points;
        register_scenes(world, t);
        world.load_scene_now("Kite_Fly");
        world.run_frames(180);  // rivals out and flying, the camera settled on the kite
    }
};

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Must run first: the art is made once per process, and this measures it being made.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::string error;
        auto prefs = engine::Prefs::in_memory();
        engine::World world;
        world.set_prefs(prefs.get());
        register_scenes(world);
        world.load_scene_now("Kite_Fly");
        auto out = engine::sdl::OffscreenBackend::create(kWidth, kHeight, error);
        if (!out) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::DrawList list;
        world.render_hook = [&](engine::World& w) {
            engine::build_draw_list(w, kWidth, kHeight, list);
            out->present(list);
        };
        world.step();
        const auto t1 = std::chrono::steady_clock::now();
        state.counters["first_frame_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
        world.render_hook = nullptr;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LogicFrame(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    for (auto _ : state) g.world.step();
    state.counters["objects"] = static_cast<double>(g.world.object_count());
}
BENCHMARK(BM_LogicFrame)->Arg(4)->Arg(32)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_DrawListBuild(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    engine::DrawList list;
    for (auto _ : state) {
        g.world.step();
        engine::build_draw_list(g.world, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["triangles"] = static_cast<double>(list.triangle_count());
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_DrawListBuild)->Arg(4)->Arg(32)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The offscreen picture a headless run draws into; null, with the benchmark skipped, when
// there is none.
std::unique_ptr<engine::sdl::OffscreenBackend> offscreen(benchmark::State& state) {
    std::string error;
    auto out = engine::sdl::OffscreenBackend::create(kWidth, kHeight, error);
    if (!out) state.SkipWithError(error.c_str());
    return out;
}

// The second argument, when 0, draws every triangle in order (the way before opaque pixels
// were textured once), for comparison in the same run.
void BM_SoftwareFrame(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    auto out = offscreen(state);
    if (!out) return;
    out->painter().set_opaque_first(state.range(1) != 0);
    engine::DrawList list;
    g.world.render_hook = [&](engine::World& w) {
        engine::build_draw_list(w, kWidth, kHeight, list);
        out->present(list);
    };
    for (auto _ : state) g.world.step();
    g.world.render_hook = nullptr;
    const auto& stats = out->painter().last_stats();
    state.counters["cached_batches"] = stats.cached_batches;
    // Pixels written a frame, in screens: what texturing each opaque pixel once saves.
    state.counters["screens_drawn"] = static_cast<double>(stats.pixels) / (kWidth * kHeight);
    // Where the work goes besides pixels: triangles set up, rows stepped, triangles the
    // coverage dropped unseen.
    state.counters["set_up"] = stats.raster.set_up;
    state.counters["rows"] = static_cast<double>(stats.raster.rows);
    state.counters["culled"] = stats.raster.culled;
    state.counters["pixels"] = static_cast<double>(stats.pixels);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_SoftwareFrame)
    ->Args({4, 1})
    ->Args({32, 1})
    ->Args({4, 0})
    ->Args({32, 0})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
// The same frames, a fixed number of them, so that instruction counts under callgrind compare
// from one build to the next: --benchmark_filter=SoftwareFrameCounted.
BENCHMARK(BM_SoftwareFrame)
    ->Name("BM_SoftwareFrameCounted")
    ->Args({4, 1})
    ->Args({32, 1})
    ->Args({4, 0})
    ->Args({32, 0})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// Our rasterizer alone: one full-screen picture, copied (opaque) or blended (see-through).
void BM_RasterFullScreen(benchmark::State& state) {
    const bool see_through = state.range(0) != 0;
    engine::Image img(512, 256, {200, 120, 40, static_cast<std::uint8_t>(see_through ? 128 : 255)});
    const engine::sdl::RasterImage tex = engine::sdl::to_raster_image(img);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kWidth) * kHeight, 0xFF000000u);
    const engine::sdl::RasterTarget t{px.data(), kWidth, kHeight, kWidth};
    const engine::Rgba8 white{255, 255, 255, 255};
    const engine::sdl::RasterVertex a{0, 0, 0, 0, white}, b{kWidth, 0, 1, 0, white}, c{kWidth, kHeight, 1, 1, white},
        d{0, kHeight, 0, 1, white};
    for (auto _ : state) {
        engine::sdl::raster_triangle(t, &tex, a, b, c);
        engine::sdl::raster_triangle(t, &tex, a, c, d);
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterFullScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A fight frame saved as the screenshot is: compression and the file write.
void BM_SavePng(benchmark::State& state) {
    Game g(4);
    auto out = offscreen(state);
    if (!out) return;
    std::string error;
    engine::DrawList list;
    engine::build_draw_list(g.world, kWidth, kHeight, list);
    out->present(list);
    const auto path = std::filesystem::temp_directory_path() / ("kite-bench-" + std::to_string(::getpid()) + ".png");
    for (auto _ : state) {
        if (!out->save_png(path.string(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["kib"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1024.0;
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);

}  // namespace
