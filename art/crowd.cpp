/*
 * Synthesises a shouting crowd and the noises around it, adding the result to a Track the caller
 * owns. For speech, the syllable list is turned into a voice state at a given time; shout samples
 * that state once a block, ramps between the values, and sends a harmonic-rich source through
 * three formant filters. Cheers and claps are shaped noise, and whistles are gliding sines. Random
 * choices come from a generator seeded within the call, so the order of the draws is part of the
 * sound.
 */
#include "art/crowd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/rng.h"

namespace art {

namespace {

// Centres in Hz of the three resonances that make a vowel recognisable, before the group's formant
// scale is applied.
struct Formants {
    float f1, f2, f3;
};

Formants formants(Vowel v) {
    switch (v) {
        case Vowel::A: return {780.0f, 1250.0f, 2600.0f};
        case Vowel::I: return {310.0f, 2250.0f, 3000.0f};
        case Vowel::O: return {480.0f, 860.0f, 2500.0f};
        case Vowel::E: return {460.0f, 1950.0f, 2650.0f};
        case Vowel::U: return {340.0f, 800.0f, 2400.0f};
    }
    // Reached only by a value outside the enum; a neutral vowel keeps the result defined.
    return {700.0f, 1200.0f, 2600.0f};
}

// Does not clamp t, so callers must pass 0 to 1 to stay between the two vowels.
Formants blend(Formants a, Formants b, float t) {
    return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

// Glottal source: a sawtooth rich in harmonics, band-limited for the pitch range.
const Wavetable& glottal(float hz) {
    // Harmonic k has amplitude 1/k, the series of a sawtooth.
    auto saw = [](int count) {
        std::vector<float> a;
        for (int k = 1; k <= count; ++k) a.push_back(1.0f / static_cast<float>(k));
        return a;
    };
    // Built once, on first use. The harmonic counts keep the top partial under the 11025 Hz
    // Nyquist limit: 48 at 200 Hz and 24 at 400 Hz both reach 9600 Hz.
    static const Wavetable low = Wavetable::from_harmonics(saw(48));
    static const Wavetable mid = Wavetable::from_harmonics(saw(24));
    static const Wavetable high = Wavetable::from_harmonics(saw(12));
    return hz < 200.0f ? low : (hz < 400.0f ? mid : high);
}

// The burst of noise before a vowel: length in seconds, then the centre in Hz, sharpness and level
// of its band.
struct OnsetNoise {
    float length, centre, q, gain;
};

OnsetNoise onset_noise(Onset o) {
    switch (o) {
        case Onset::K: return {0.030f, 1900.0f, 1.6f, 1.2f};
        case Onset::P: return {0.014f, 700.0f, 0.9f, 0.9f};
        case Onset::Ch: return {0.075f, 3800.0f, 1.4f, 1.3f};
        case Onset::T: return {0.018f, 4200.0f, 1.5f, 1.0f};
        case Onset::H: return {0.060f, 1500.0f, 0.6f, 0.5f};
        // Zero length means no burst, so the voice starts right at the syllable's start.
        case Onset::L:
        case Onset::None: return {0.0f, 1000.0f, 1.0f, 0.0f};
    }
    return {0.0f, 1000.0f, 1.0f, 0.0f};
}

// Where the voice is at time t: which syllable, its loudness, vowel and pitch factor.
struct VoiceState {
    float amp = 0.0f, pitch = 1.0f;
    Formants f{700.0f, 1200.0f, 2600.0f};
    float noise = 0.0f;
    OnsetNoise onset{0.0f, 1000.0f, 1.0f, 0.0f};
};

// Works out the state from scratch for any time, with no memory between calls. Between syllables
// the defaults remain, with zero loudness. Where syllables overlap, the later one in the list
// overwrites the voiced values.
VoiceState state_at(const std::vector<Syllable>& words, float t) {
    VoiceState st;
    for (const Syllable& s : words) {
        const OnsetNoise on = onset_noise(s.onset);
        // The voice takes over after 80 percent of the burst. A K at 0.02 s hisses until 0.044 s,
        // and a vowel of 0.13 s then runs to 0.174 s.
        const float voiced_start = s.start + on.length * 0.8f;
        if (t >= s.start && t < voiced_start && on.gain > 0.0f) {
            st.noise = on.gain * env_ad(t - s.start, 0.002f, on.length * 0.5f);
            st.onset = on;
        }
        // Progress through the voiced part, 0 to 1. The syllable length must be above zero.
        const float u = (t - voiced_start) / s.length;
        if (u < 0.0f || u > 1.0f) continue;
        // Short syllables get shorter ramps: 0.01 s gives 3 ms in and 3.5 ms out. At 30 and 35
        // percent of the length at most, the two can never overlap.
        const float attack = std::min(0.03f, s.length * 0.3f);
        st.amp = env_ahr(t - voiced_start, attack, s.length, std::min(0.08f, s.length * 0.35f));
        // Holds the first vowel for the opening seventh of the syllable and the second for the
        // closing seventh, so both are heard clearly.
        const float glide = smoothstep_unit(u * 1.4f - 0.2f);
        st.f = blend(formants(s.from), formants(s.to), glide);
        st.pitch = s.pitch_from + (s.pitch_to - s.pitch_from) * u;
        // An L starts with a low second formant that is then released. For the vowel A at 1250 Hz
        // the cap starts at 1100 Hz and stops mattering at u = 0.1875.
        if (s.onset == Onset::L) st.f.f2 = std::min(st.f.f2, 1100.0f + 800.0f * u);
    }
    return st;
}

}  // namespace

// Voices differ in pitch, timing and wobble but are summed into one source and share one set of
// formant filters, so an extra voice costs only a table read per sample.
void shout(Track& out, const std::vector<Syllable>& words, const VoiceGroup& group, std::uint64_t seed) {
    Rng rng(seed);
    // The upper limit matches the size of the per-voice arrays here and below.
    const int voices = std::clamp(group.voices, 1, 6);
    std::array<float, 6> detune{}, offset{}, phase{}, wobble{};
    for (int v = 0; v < voices; ++v) {
        const auto i = static_cast<std::size_t>(v);
        // Up to 5 percent off pitch, 18 ms early or late, and a wobble of 3 to 7 Hz make several
        // voices sound like separate people.
        detune[i] = 1.0f + rng.range(-0.05f, 0.05f);
        offset[i] = rng.range(-0.018f, 0.018f);
        phase[i] = rng.unit();
        wobble[i] = rng.range(3.0f, 7.0f);
    }
    float end = 0.0f;
    // The extra 0.1 s covers the latest a voice can end: 0.06 s behind the longest burst plus
    // 0.018 s of offset.
    for (const Syllable& s : words) end = std::max(end, s.start + s.length + 0.1f);
    const int first = static_cast<int>(seconds_to_samples(std::max(0.0f, group.delay)));
    const int count = static_cast<int>(seconds_to_samples(end + 0.05f));
    // These tunings are replaced in the first block. The filters live outside the loop because
    // their state must carry over from block to block.
    Biquad f1 = Biquad::bandpass(700.0f, 5.0f), f2 = Biquad::bandpass(1200.0f, 6.0f),
           f3 = Biquad::bandpass(2600.0f, 7.0f);
    Biquad hiss = Biquad::bandpass(2000.0f, 1.0f);
    // The vocal tract and each voice's loudness and pitch move at a control rate of one
    // block; in between they are interpolated. Smooth enough, and far cheaper.
    constexpr int block = 32;
    std::array<VoiceState, 6> now{}, next{};
    // The centre state has no offset. It steers what the voices share: formants, breath and
    // consonant noise.
    VoiceState centre_now{}, centre_next = state_at(words, 0.0f);
    for (int v = 0; v < voices; ++v)
        next[static_cast<std::size_t>(v)] = state_at(words, -offset[static_cast<std::size_t>(v)]);
    for (int b0 = 0; b0 < count; b0 += block) {
        const float t_end = static_cast<float>(b0 + block) / kAudioRate;
        centre_now = centre_next;
        centre_next = state_at(words, t_end);
        for (int v = 0; v < voices; ++v) {
            const auto k = static_cast<std::size_t>(v);
            // The end of one block is the start of the next, so the ramps join without a step and
            // each state is computed once.
            now[k] = next[k];
            next[k] = state_at(words, t_end - offset[k]);
        }
        f1.set_bandpass(centre_now.f.f1 * group.formant_scale, 5.0f);
        f2.set_bandpass(centre_now.f.f2 * group.formant_scale, 6.0f);
        f3.set_bandpass(centre_now.f.f3 * group.formant_scale, 7.0f);
        // Checking both ends of the block lets a burst ramp up from silence and back down. The
        // filter tuning comes from whichever end has noise.
        const bool noisy = centre_now.noise > 0.0f || centre_next.noise > 0.0f;
        if (noisy)
            hiss.set_bandpass(centre_now.noise > 0.0f ? centre_now.onset.centre : centre_next.onset.centre,
                              centre_now.noise > 0.0f ? centre_now.onset.q : centre_next.onset.q);
        const int block_end = std::min(count, b0 + block);
        // Pitch wobble and the band-limited source table change slowly too.
        const float t_mid = (static_cast<float>(b0) + block * 0.5f) / kAudioRate;
        std::array<float, 6> wobble_now{};
        for (int v = 0; v < voices; ++v)
            wobble_now[static_cast<std::size_t>(v)] =
                1.0f + 0.012f * fast_sine(t_mid * wobble[static_cast<std::size_t>(v)]);
        // The 1.05 allows for the sharpest detuned voice. A group at 150 Hz with pitch 1.3 asks
        // for 204.75 Hz and so gets the 24-harmonic table.
        const Wavetable& table = glottal(group.f0 * centre_now.pitch * 1.05f);
        // Per voice: loudness and phase step ramp linearly across the block.
        std::array<float, 6> amp{}, damp{}, inc{}, dinc{};
        constexpr float inv_block = 1.0f / block;
        for (int v = 0; v < voices; ++v) {
            const auto k = static_cast<std::size_t>(v);
            // Turns a pitch factor into cycles per sample; 140 Hz is about 0.00635.
            const float scale = group.f0 * detune[k] * wobble_now[k] / kAudioRate;
            amp[k] = now[k].amp;
            damp[k] = (next[k].amp - now[k].amp) * inv_block;
            inc[k] = now[k].pitch * scale;
            dinc[k] = (next[k].pitch - now[k].pitch) * scale * inv_block;
        }
        float centre_amp = centre_now.amp;
        const float dcentre = (centre_next.amp - centre_now.amp) * inv_block;
        float noise_amp = centre_now.noise;
        const float dnoise = (centre_next.noise - centre_now.noise) * inv_block;
        // Voices out of step add in power, not in amplitude, so the square root keeps loudness
        // even: four voices are scaled by 0.5.
        const float norm = 1.0f / std::sqrt(static_cast<float>(voices));
        for (int i = b0; i < block_end; ++i) {
            float source = 0.0f;
            for (int v = 0; v < voices; ++v) {
                const auto k = static_cast<std::size_t>(v);
                // A silent voice skips the table and its phase stands still, but its ramps below
                // must still advance or it would never come in.
                if (amp[k] > 0.0f) {
                    phase[k] += inc[k];
                    // One subtraction is enough because the step is far below one cycle.
                    if (phase[k] >= 1.0f) phase[k] -= 1.0f;
                    source += table.at(phase[k]) * amp[k];
                }
                amp[k] += damp[k];
                inc[k] += dinc[k];
            }
            // Shouting is breathy: a little noise rides on the voiced sound.
            const float voiced = source * norm + rng.signed_unit() * 0.12f * centre_amp;
            // The filters run side by side on the same input, and the weights let the lower
            // formants dominate.
            float y = 1.6f * f1.process(voiced) + 1.3f * f2.process(voiced) + 0.6f * f3.process(voiced);
            if (noisy) y += hiss.process(rng.signed_unit()) * noise_amp;
            out.add(first + i, y * group.gain);
            centre_amp += dcentre;
            noise_amp += dnoise;
        }
    }
}

// The same noise feeds a low and a higher band, and a slow envelope and a random flutter shape
// their sum.
void cheer(Track& out, float start, float length, float gain, std::uint64_t seed) {
    Rng rng(seed);
    Biquad low = Biquad::bandpass(600.0f, 0.8f), high = Biquad::bandpass(1700.0f, 1.2f);
    const int first = static_cast<int>(seconds_to_samples(start));
    const int count = static_cast<int>(seconds_to_samples(length));
    float flutter = 0.0f;
    auto envelope = [&](int i) {
        const float t = static_cast<float>(i) / kAudioRate;
        // Three factors: a rise over 0.12 s, a decay tied to the length, and a closing fade over
        // the last 0.15 s that brings the end to zero.
        return smoothstep_unit(t / 0.12f) * std::exp(-t / (length * 0.45f)) *
               (1.0f - smoothstep_unit((t - length + 0.15f) / 0.15f));
    };
    // The swell is smooth: work it out every 64 samples and ramp in between.
    constexpr int block = 64;
    float env = envelope(0);
    for (int b0 = 0; b0 < count; b0 += block) {
        const float env_next = envelope(std::min(count, b0 + block));
        const float step = (env_next - env) / block;
        for (int i = b0; i < std::min(count, b0 + block); ++i) {
            // Many voices at once: the roar swells and dips unevenly.
            flutter += 0.002f * (rng.signed_unit() - flutter * 0.05f);
            const float n = rng.signed_unit();
            const float y = 1.2f * low.process(n) + 0.9f * high.process(n);
            // The flutter is a slow random walk with a leak towards zero, and the clamp keeps its
            // effect between 0.6 and 1.4 times the level.
            out.add(first + i, y * env * gain * (1.0f + std::clamp(flutter * 4.0f, -0.4f, 0.4f)));
            env += step;
        }
        // Restarting from the computed value stops rounding errors in the ramp from adding up.
        env = env_next;
    }
}

void whistle(Track& out, float start, float length, float from_hz, float to_hz, float gain) {
    const int first = static_cast<int>(seconds_to_samples(start));
    const int count = static_cast<int>(seconds_to_samples(length));
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kAudioRate;
        const float u = t / length;
        // A waver of 25 Hz either way, nine times a second, keeps the glide from sounding like a
        // machine.
        const float hz = from_hz + (to_hz - from_hz) * smoothstep_unit(u) + 25.0f * fast_sine(t * 9.0f);
        // Summing the step per sample keeps the wave continuous while the pitch moves; multiplying
        // the current pitch by time would give wrong pitches during the glide.
        phase += hz / kAudioRate;
        phase -= std::floor(phase);
        const float env = env_ahr(t, 0.02f, length, 0.06f);
        out.add(first + i, (fast_sine(phase) + 0.08f * fast_sine(phase * 2.0f)) * env * gain);
    }
}

void applause(Track& out, float start, float length, int claps, float gain, std::uint64_t seed) {
    Rng rng(seed);
    // Two claps are rendered once and reused, with their own seeds so that they differ.
    const std::vector<float> a = clap(1.0f, seed + 1), b = clap(1.0f, seed + 2);
    for (int i = 0; i < claps; ++i) {
        // The times come out unsorted, which is fine because mixing only adds.
        const float t = start + rng.range(0.0f, length);
        out.add_at(t, rng.chance(0.5f) ? a : b, gain * rng.range(0.4f, 1.0f));
    }
}

}  // namespace art
