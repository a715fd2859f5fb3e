// Preference store costs: a read from memory, and a write committed to the file.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
// The store goes in a temp folder under $TMPDIR (default /tmp): point TMPDIR at the disk
// you care about, since a write's cost is the file system's.

#include "engine/prefs/prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl =
            (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "kite_prefs_bench_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) {
            path_ = tmpl;
        }
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty()) {
            fs::remove_all(path_, ec);
        }
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// About as many keys as a played-in save holds.
void fill_like_a_save(engine::Prefs& prefs) {
    for (int n = 1; n <= 12; ++n) {
        prefs.set_int("M_KITE_" + std::to_string(n) + "_BUY", n % 2);
        prefs.set_int("M_KITE_" + std::to_string(n) + "_WATCHVIDEO", n);
    }
    prefs.set_int("M_LEVEL_NO", 12);
    prefs.set_int("M_TOTAL_COINS", 1500);
    prefs.set_float("TOTAL_KITE_CUT_COUNT", 87.0f);
    prefs.set_float("Set_Volume_Value", 0.7f);
    prefs.set_string("ACCEPT_DAY", "Monday");
}

void BM_PrefsRead(benchmark::State& state) {
    BenchDir dir;
    auto result = engine::Prefs::open(dir.path());
    if (!result.prefs) {
        state.SkipWithError(result.message.c_str());
        return;
    }
    fill_like_a_save(*result.prefs);
    const engine::Prefs& prefs = *result.prefs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.get_int("M_TOTAL_COINS"));
    }
}
BENCHMARK(BM_PrefsRead);

void BM_PrefsWrite(benchmark::State& state) {
    BenchDir dir;
    auto result = engine::Prefs::open(dir.path());
    if (!result.prefs) {
        state.SkipWithError(result.message.c_str());
        return;
    }
    fill_like_a_save(*result.prefs);
    engine::Prefs& prefs = *result.prefs;
    int coins = 0;
    for (auto _ : state) {
        if (!prefs.set_int("M_TOTAL_COINS", ++coins)) {
            state.SkipWithError("a write was not committed");
            break;
        }
    }
}
BENCHMARK(BM_PrefsWrite);

}  // namespace
