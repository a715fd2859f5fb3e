/*
 * Checks the sound building blocks on raw samples, without playing anything. Pitch is measured
 * from the generated notes by autocorrelation, and tracks are filled with constant or sine input
 * whose mixed result can be worked out by hand. The envelope stepped sample by sample is held
 * against the formula for the same moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/instruments.h"

namespace {

// Fundamental by autocorrelation over a window: the lag with the strongest self-match.
double detect_hz(const std::vector<float>& s, std::size_t from, std::size_t len, double lo_hz, double hi_hz) {
    // Lag is rate divided by frequency, so the highest pitch gives the shortest lag. The caller
    // must supply at least from + len + max_lag + 1 samples, because the refinement reads one lag
    // beyond the best.
    const int min_lag = static_cast<int>(art::kAudioRate / hi_hz), max_lag = static_cast<int>(art::kAudioRate / lo_hz);
    double best = -1e9;
    int best_lag = min_lag;
    for (int lag = min_lag; lag <= max_lag; ++lag) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + len; ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<std::size_t>(lag)];
        if (sum > best) best = sum, best_lag = lag;
    }
    // Parabolic refinement around the peak for sub-sample accuracy.
    auto corr = [&](int lag) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + len; ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<std::size_t>(lag)];
        return sum;
    };
    const double a = corr(best_lag - 1), b = corr(best_lag), c = corr(best_lag + 1);
    // Vertex of the parabola through the three sums, in fractions of a lag. With a = 8, b = 10, c
    // = 9 it is -1 / -6, about 0.17 towards c. At 880 Hz and a rate of 44100 a whole lag is about
    // 2 percent of the pitch, too coarse for the limits below.
    const double shift = (a - c) / (2.0 * (a - 2.0 * b + c));
    return art::kAudioRate / (best_lag + shift);
}

TEST(Dsp, PluckedStringsAreInTune) {
    for (double hz : {146.83, 293.66, 587.33, 880.0}) {
        const std::vector<float> s = art::pluck(static_cast<float>(hz), 0.5f, 1.0f, 0.8f, 7);
        // A periodic tone also matches itself at twice its period. The range of 0.7 to 1.4 times
        // the pitch keeps that octave error out.
        const double got = detect_hz(s, 2000, 2000, hz * 0.7, hz * 1.4);
        EXPECT_NEAR(got / hz, 1.0, 0.006) << "asked " << hz << " Hz, got " << got;  // within 10 cents
    }
}

TEST(Dsp, ReedNotesAreInTuneAfterTheirGlide) {
    for (double hz : {293.66, 440.0, 659.26}) {
        const std::vector<float> s = art::reed(static_cast<float>(hz), 0.4f, 1.0f, static_cast<float>(hz * 0.8), 0.05f);
        // Before the vibrato sets in.
        const double got = detect_hz(s, 1800, 600, hz * 0.7, hz * 1.4);
        EXPECT_NEAR(got / hz, 1.0, 0.01) << "asked " << hz << " Hz, got " << got;
    }
}

TEST(Dsp, LoopTrackWrapsTailsToTheStart) {
    art::Track loop(100, true);
    // Ten samples from 95 reach 104: five fit and five wrap to 0 through 4, leaving 5 untouched.
    loop.mix(95, std::vector<float>(10, 1.0f), 0.5f);
    for (int i = 95; i < 100; ++i) EXPECT_FLOAT_EQ(loop.samples()[static_cast<std::size_t>(i)], 0.5f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(loop.samples()[static_cast<std::size_t>(i)], 0.5f);
    EXPECT_FLOAT_EQ(loop.samples()[5], 0.0f);
}

TEST(Dsp, OneShotTrackDropsWhatFallsOutside) {
    art::Track t(10, false);
    // Samples for -3 to -1 are dropped and two land on 0 and 1. The next mix keeps 8 and 9 and
    // loses three.
    t.mix(-3, std::vector<float>(5, 1.0f), 1.0f);
    t.mix(8, std::vector<float>(5, 1.0f), 1.0f);
    const std::vector<float> want = {1, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(t.samples(), want);
}

TEST(Dsp, FinishNormalisesToThePeakAndKeepsSilenceSilent) {
    art::Track t(1000, true);
    for (int i = 0; i < 1000; ++i) t.add(i, 3.0f * std::sin(static_cast<float>(i) * 0.05f));
    const std::vector<float> out = t.finish(0.8f);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.8f, 1e-5f);
    // Silence has a peak of zero, so there is no finite gain that would bring it to 0.9.
    art::Track quiet(50, false);
    for (float v : quiet.finish(0.9f)) EXPECT_EQ(v, 0.0f);
}

TEST(Dsp, DecayEnvelopeMatchesTheClosedForm) {
    art::DecayEnvelope env(0.01f, 0.05f);
    // Starts at 1 because the first next() is compared with the time one sample in, not with time
    // zero.
    for (int i = 1; i <= 4000; ++i) {
        const float stepped = env.next();
        const float t = static_cast<float>(i) / art::kAudioRate;
        EXPECT_NEAR(stepped, art::env_ad(t, 0.01f, 0.05f), 0.01f) << "sample " << i;
    }
}

}  // namespace
