#pragma once
// Sound building blocks: the mixing buffer, filters, wavetables and envelopes.
// Everything works at one rate and is deterministic.
#include <cstdint>
#include <vector>

namespace art {

constexpr int kAudioRate = 22050;
// Multiplying by this is cheaper than dividing by the rate in per-sample loops.
constexpr float kInvAudioRate = 1.0f / static_cast<float>(kAudioRate);

inline float seconds_to_samples(float s) { return s * static_cast<float>(kAudioRate); }
inline float clamp_unit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float smoothstep_unit(float v) {
    v = clamp_unit(v);
    return v * v * (3.0f - 2.0f * v);
}
float note_hz(float midi);  // 69 = A4 = 440 Hz

// Samples in one period of the lookup tables below.
constexpr int kWaveTableSize = 2048;
const float* sine_table_data();  // one period of sin, kWaveTableSize + 1 entries

// sin(2 pi phase) from a table, for per-sample use.
inline float fast_sine(float phase) {
    phase -= static_cast<float>(static_cast<int>(phase));
    if (phase < 0.0f) phase += 1.0f;
    const float p = phase * kWaveTableSize;
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    static const float* const t = sine_table_data();
    return t[i] + (t[i + 1] - t[i]) * f;
}

// A mono mix buffer. With `wrap` set, writes past the end come round to the start, which is
// how music loops stay seamless: a note ringing over the loop point continues at the top.
class Track {
public:
    Track(int length, bool wrap) : samples_(static_cast<std::size_t>(length), 0.0f), wrap_(wrap) {}
    static Track of_seconds(float seconds, bool wrap = false) {
        return Track(static_cast<int>(seconds_to_samples(seconds)), wrap);
    }

    int length() const { return static_cast<int>(samples_.size()); }
    void add(int index, float v) {
        const int n = length();
        if (wrap_) index = ((index % n) + n) % n;
        else if (index < 0 || index >= n) return;
        samples_[static_cast<std::size_t>(index)] += v;
    }
    void add_at(float seconds, const std::vector<float>& sound, float gain);
    // Mixes `sound` in from sample `start`, in whole runs rather than sample by sample.
    void mix(int start, const std::vector<float>& sound, float gain);
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

    // Soft-saturate loud peaks, then scale so the loudest sample is exactly `peak`.
    std::vector<float> finish(float peak);

private:
    std::vector<float> samples_;
    bool wrap_;
};

// Two-pole filter in the common "cookbook" forms.
class Biquad {
public:
    static Biquad lowpass(float hz, float q);
    static Biquad highpass(float hz, float q);
    static Biquad bandpass(float hz, float q);  // 0 dB at the centre
    void set_bandpass(float hz, float q);       // retune, keeping the state
    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x;
        y2_ = y1_, y1_ = y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-period wavetable with linear interpolation; band-limited by construction.
class Wavetable {
public:
    // Sum of harmonics: amps[k - 1] is the amplitude of harmonic k. Peak normalised to 1.
    static Wavetable from_harmonics(const std::vector<float>& amps);
    // Phase in cycles, any value.
    float at(float phase) const {
        phase -= static_cast<float>(static_cast<int>(phase));
        if (phase < 0.0f) phase += 1.0f;
        const float p = phase * kWaveTableSize;
        const int i = static_cast<int>(p);
        const float f = p - static_cast<float>(i);
        const float* t = table_.data();
        return t[i] + (t[i + 1] - t[i]) * f;
    }

private:
    std::vector<float> table_;  // one period plus a copy of the first sample at the end
};

// Exponential decay envelope with a short linear attack (no clicks at the start).
float env_ad(float t, float attack, float decay_tau);

// The same envelope stepped one sample at a time, without an exp per sample.
class DecayEnvelope {
public:
    DecayEnvelope(float attack, float decay_tau);
    float next() {
        if (n_ < attack_samples_) return static_cast<float>(++n_) / static_cast<float>(attack_samples_);
        value_ *= factor_;
        return value_;
    }

private:
    int attack_samples_;
    int n_ = 0;
    float value_ = 1.0f;
    float factor_;
};
// Attack, hold at 1, then release to 0 at `length`.
float env_ahr(float t, float attack, float length, float release);

}  // namespace art
