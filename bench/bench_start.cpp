// Whole-process start-up, measured in one run so that both sides see the same machine: the
// game from nothing to its first headless screenshot of a level on disk, against a bare SDL
// window opened and presented once. Both run alternately; medians and their ratio reported.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawn to exit; negative when it did not exit cleanly.
double run_seconds(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToScreenshotAgainstBareWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        state.SetLabel("no display: the bare window on SDL's offscreen driver");
    }
    const auto dir = std::filesystem::temp_directory_path() / ("kite-bench-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    std::vector<double> game, bare;
    for (auto _ : state) {
        const double b = run_seconds({KITE_BARE_WINDOW});
        const double g = run_seconds({KITE_GAME, "--headless", "--scene", "Kite_Fly", "--frames", "1", "--data-dir",
                                      (dir / "data").string(), "--screenshot", shot});
        if (b < 0 || g < 0) {
            state.SkipWithError(b < 0 ? "the bare window did not open" : "the game did not save its screenshot");
            break;
        }
        bare.push_back(b);
        game.push_back(g);
        state.SetIterationTime(g);
    }
    std::filesystem::remove_all(dir);
    const double gm = median(game), bm = median(bare);
    state.counters["game_ms"] = gm * 1000;
    state.counters["bare_window_ms"] = bm * 1000;
    state.counters["ratio"] = bm > 0 ? gm / bm : 0;
}
BENCHMARK(BM_StartToScreenshotAgainstBareWindow)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
