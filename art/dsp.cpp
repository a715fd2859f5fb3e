/*
 * Implements the shared sound tools: table lookup data, mixing, filter design and envelopes.
 * Sounds are added into a Track at sample positions, and finish then shapes the level of the whole
 * buffer in place, so it belongs after the last addition. Filters get their coefficients here,
 * while the per-sample work stays inline in the header. Tables carry one extra sample so that
 * interpolation can read a neighbour without wrapping.
 */
#include "art/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kTableSize = kWaveTableSize;

float sine(float phase) { return std::sin(kTwoPi * phase); }

const std::vector<float>& sine_table() {
    // Built on the first call and never changed, so pointers into it stay valid.
    static const std::vector<float> table = [] {
        std::vector<float> t(kTableSize + 1);
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<std::size_t>(i)] = sine(static_cast<float>(i % kTableSize) / kTableSize);
        return t;
    }();
    return table;
}

}  // namespace

const float* sine_table_data() { return sine_table().data(); }

// Twelve steps double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
float note_hz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

void Track::add_at(float seconds, const std::vector<float>& sound, float gain) {
    mix(static_cast<int>(std::lround(seconds_to_samples(seconds))), sound, gain);
}

namespace {

// The inner loop of all mixing; restrict lets the compiler use vector instructions.
void add_scaled(float* __restrict dst, const float* __restrict src, int count, float gain) {
    // The restrict promise means the two ranges must not overlap, so a Track cannot be mixed into
    // itself. A count of 10 takes two rounds of four and two single steps.
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        dst[i] += src[i] * gain;
        dst[i + 1] += src[i + 1] * gain;
        dst[i + 2] += src[i + 2] * gain;
        dst[i + 3] += src[i + 3] * gain;
    }
    for (; i < count; ++i) dst[i] += src[i] * gain;
}

}  // namespace

void Track::mix(int start, const std::vector<float>& sound, float gain) {
    const int n = length();
    if (n == 0) return;
    int src = 0;
    int left = static_cast<int>(sound.size());
    int dst = start;
    if (wrap_) {
        // The remainder of a negative number is negative in C++, so n is added before a second
        // remainder: with n = 100, -30 becomes 70.
        dst = ((dst % n) + n) % n;
        // A sound longer than the loop keeps going round.
        while (left > 0) {
            // With n = 100, a start of 70 and 250 samples, the runs are 30, 100, 100 and 20.
            const int run = std::min(left, n - dst);
            add_scaled(samples_.data() + dst, sound.data() + src, run, gain);
            src += run, left -= run, dst = 0;
        }
        return;
    }
    // A start of -30 skips the first 30 samples of the sound. If the sound is shorter than that,
    // or starts past the end, the run below is not positive and nothing is mixed.
    if (dst < 0) {
        src = -dst, left -= src, dst = 0;
    }
    const int run = std::min(left, n - dst);
    if (run > 0) add_scaled(samples_.data() + dst, sound.data() + src, run, gain);
}

// Changes the Track itself and returns a copy, so a second call would saturate the sound again.
std::vector<float> Track::finish(float peak) {
    float loudest = 0.0f;
    for (float v : samples_) loudest = std::max(loudest, std::abs(v));
    // Silence, or an empty Track, would otherwise lead to a division by zero.
    if (loudest <= 0.0f) return samples_;
    // Gentle saturation tames lone drum peaks so the rest of the mix is not scaled away.
    constexpr float drive = 1.6f;
    // Pade approximation of tanh: close enough for |x| <= drive and much cheaper.
    auto soft = [](float x) { return x * (27.0f + x * x) / (27.0f + 9.0f * x * x); };
    // The loudest sample lands on 1.6 and is bent to about 0.945, while one half as loud goes from
    // 0.8 to about 0.675. Quiet parts thus gain against the peaks.
    const float scale = drive / loudest;
    float after = 0.0f;
    for (float& v : samples_) {
        v = soft(v * scale);
        after = std::max(after, std::abs(v));
    }
    const float k = peak / after;
    // The clamp catches rounding just above the peak.
    for (float& v : samples_) v = std::clamp(v * k, -peak, peak);
    if (!wrap_) {
        // A one-shot always ends at silence, so cutting it off never clicks.
        const int fade = std::min(length(), 64);
        for (int i = 0; i < fade; ++i)
            samples_[samples_.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / 64.0f;
    }
    return samples_;
}

namespace {

// Filter coefficients already divided by a0, so processing a sample needs no division.
struct Coeffs {
    float b0, b1, b2, a1, a2;
};

Coeffs cookbook(int kind, float hz, float q) {
    // Staying below half the sample rate keeps the sine in alpha positive, as a stable filter
    // needs. The q must be above zero.
    hz = std::clamp(hz, 10.0f, static_cast<float>(kAudioRate) * 0.45f);
    const float w0 = kTwoPi * hz / static_cast<float>(kAudioRate);
    const float cw = std::cos(w0), alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0, b1, b2;
    if (kind == 0) {
        b0 = (1.0f - cw) * 0.5f, b1 = 1.0f - cw, b2 = b0;
    } else if (kind == 1) {
        b0 = (1.0f + cw) * 0.5f, b1 = -(1.0f + cw), b2 = b0;
    } else {
        b0 = alpha, b1 = 0.0f, b2 = -alpha;
    }
    return {b0 / a0, b1 / a0, b2 / a0, -2.0f * cw / a0, (1.0f - alpha) / a0};
}

}  // namespace

Biquad Biquad::lowpass(float hz, float q) {
    Biquad f;
    const Coeffs c = cookbook(0, hz, q);
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

Biquad Biquad::highpass(float hz, float q) {
    Biquad f;
    const Coeffs c = cookbook(1, hz, q);
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

Biquad Biquad::bandpass(float hz, float q) {
    Biquad f;
    f.set_bandpass(hz, q);
    return f;
}

void Biquad::set_bandpass(float hz, float q) {
    // Only coefficients change. The stored past samples stay, so a sounding filter can be retuned
    // without restarting.
    const Coeffs c = cookbook(2, hz, q);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

Wavetable Wavetable::from_harmonics(const std::vector<float>& amps) {
    Wavetable w;
    std::vector<float>& table = w.table_;
    table.assign(kTableSize, 0.0f);
    const std::vector<float>& sines = sine_table();
    for (int k = 1; k <= static_cast<int>(amps.size()); ++k) {
        const float a = amps[static_cast<std::size_t>(k - 1)];
        if (a == 0.0f) continue;
        // Harmonic k steps through the sine k entries at a time: for k = 3, sample 1000 reads
        // entry 3000 - 2048 = 952.
        for (int i = 0; i < kTableSize; ++i)
            table[static_cast<std::size_t>(i)] += a * sines[static_cast<std::size_t>(k * i % kTableSize)];
    }
    float peak = 0.0f;
    for (float v : table) peak = std::max(peak, std::abs(v));
    // With no harmonics the table stays silent and is not divided by zero.
    if (peak > 0.0f)
        for (float& v : table) v /= peak;
    table.push_back(table.front());  // guard sample: interpolation never needs a wrap
    return w;
}

float env_ad(float t, float attack, float decay_tau) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    // One decay_tau after the attack the level is about 0.37.
    return std::exp(-(t - attack) / decay_tau);
}

DecayEnvelope::DecayEnvelope(float attack, float decay_tau)
    : attack_samples_(std::max(1, static_cast<int>(seconds_to_samples(attack)))),
      factor_(std::exp(-1.0f / seconds_to_samples(decay_tau))) {}

float env_ahr(float t, float attack, float length, float release) {
    // The end itself counts as silent. If attack and release overlap, the attack is tested first
    // and wins.
    if (t < 0.0f || t >= length) return 0.0f;
    if (t < attack) return t / attack;
    if (t > length - release) return (length - t) / release;
    return 1.0f;
}

}  // namespace art
