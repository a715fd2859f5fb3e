/*
 * Synthesises short mono sounds as float vectors. A builder opens a Track of fixed duration, mixes
 * its layers in by time or sample index, and calls finish with a peak level, so the gains inside a
 * builder only set the balance between its layers. Noise and jitter come from Rng objects with
 * fixed seeds, which keeps the output repeatable. Oscillator phase is counted in cycles, not
 * radians.
 */
#include "art/sfx.h"

#include <cmath>

#include "art/instruments.h"
#include "art/rng.h"

namespace art {

namespace {

constexpr float kPeak = 0.9f;

// A struck wooden block: resonant noise plus a pitched knock.
void wood_knock(Track& t, float at, float hz, float gain, std::uint64_t seed) {
    Rng rng(seed);
    Biquad body = Biquad::bandpass(hz, 8.0f);
    const int first = static_cast<int>(seconds_to_samples(at));
    float phase = 0.0f;
    for (int i = 0; i < static_cast<int>(seconds_to_samples(0.06f)); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        // The pitched knock sits a fifth above the noise band: for the 1900 Hz click it is 2850
        // Hz.
        phase += hz * 1.5f / kAudioRate;
        const float v = 4.0f * body.process(rng.signed_unit()) * env_ad(s, 0.0005f, 0.01f) +
                        0.6f * fast_sine(phase) * env_ad(s, 0.0005f, 0.008f);
        t.add(first + i, v * gain);
    }
}

}  // namespace

std::vector<float> click_samples() {
    // Kept very short: a second tap within a clip's length is not heard.
    Track t = Track::of_seconds(0.06f);
    wood_knock(t, 0.0f, 1900.0f, 1.0f, 61);
    return t.finish(kPeak);
}

std::vector<float> alert_samples() {
    Track t = Track::of_seconds(0.55f);
    t.add_at(0.0f, bell(note_hz(88), 0.3f, 1.0f), 1.0f);   // E6
    t.add_at(0.14f, bell(note_hz(84), 0.4f, 1.0f), 0.9f);  // C6
    return t.finish(kPeak);
}

std::vector<float> buy_samples() {
    Track t = Track::of_seconds(0.8f);
    // Drawer clunk.
    Rng rng(71);
    Biquad thud = Biquad::lowpass(500.0f, 0.8f);
    for (int i = 0; i < static_cast<int>(seconds_to_samples(0.08f)); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        t.add(i, 1.4f * thud.process(rng.signed_unit()) * env_ad(s, 0.001f, 0.02f));
    }
    wood_knock(t, 0.0f, 900.0f, 0.6f, 72);
    // The bell, then a few coins settling.
    t.add_at(0.05f, bell(2093.0f, 0.7f, 1.0f), 1.0f);
    t.add_at(0.06f, bell(2637.0f, 0.5f, 1.0f), 0.5f);
    for (int k = 0; k < 5; ++k) {
        // Steps of 55 ms against less than 20 ms of jitter keep the coins in order, the last one
        // starting between 0.40 and 0.42 s. The clunk above has already drawn one value per sample
        // from rng, so changing its length also changes these times and pitches.
        const float at = 0.18f + 0.055f * static_cast<float>(k) + rng.range(0.0f, 0.02f);
        t.add_at(at, bell(rng.range(3200.0f, 4200.0f), 0.12f, 1.0f), 0.25f);
    }
    return t.finish(kPeak);
}

std::vector<float> coin_samples() {
    Track t = Track::of_seconds(0.36f);
    const float notes[2] = {note_hz(83), note_hz(88)};  // B5 then E6
    for (int n = 0; n < 2; ++n) {
        // The second note starts 10 ms before the first ends, and 0.07 + 0.29 fills the 0.36 s
        // track.
        const float start = n == 0 ? 0.0f : 0.07f;
        const float len = n == 0 ? 0.08f : 0.29f;
        const int first = static_cast<int>(seconds_to_samples(start));
        float phase = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds_to_samples(len)); ++i) {
            const float s = static_cast<float>(i) / kAudioRate;
            phase += notes[n] / kAudioRate;
            // A soft square: the first three odd harmonics.
            const float v = fast_sine(phase) + fast_sine(phase * 3.0f) / 3.0f + fast_sine(phase * 5.0f) / 6.0f;
            // The last 10 ms of a note ramp down to zero so that its end does not click: in the
            // first note, s = 0.075 of 0.08 gives a factor of 0.5.
            const float env = env_ad(s, 0.002f, n == 0 ? 0.06f : 0.1f) * (s > len - 0.01f ? (len - s) / 0.01f : 1.0f);
            t.add(first + i, v * env * 0.6f);
        }
    }
    return t.finish(kPeak);
}

std::vector<float> wheel_tick_samples() {
    Track t = Track::of_seconds(0.03f);
    wood_knock(t, 0.0f, 3100.0f, 1.0f, 81);
    return t.finish(0.7f);
}

std::vector<float> clock_samples() {
    Track t = Track::of_seconds(1.0f);
    for (int k = 0; k < 4; ++k)
        wood_knock(t, 0.25f * static_cast<float>(k), k % 2 == 0 ? 2400.0f : 1700.0f, k % 2 == 0 ? 1.0f : 0.8f,
                   90 + static_cast<std::uint64_t>(k));
    return t.finish(kPeak);
}

std::vector<float> horn_samples() {
    // "Pa-paaa": two blows on a paper trumpet, buzzy and a little out of tune.
    Track t = Track::of_seconds(0.9f);
    // Built on the first call and shared after that. Twenty harmonics at 1/k give a saw-like buzz,
    // and the highest, about 9.4 kHz with vibrato, stays below half the 22050 Hz sample rate, so
    // nothing folds back.
    static const Wavetable buzz = [] {
        std::vector<float> a;
        for (int k = 1; k <= 20; ++k) a.push_back(1.0f / static_cast<float>(k));
        return Wavetable::from_harmonics(a);
    }();
    Biquad horn = Biquad::bandpass(1250.0f, 1.6f);
    Biquad body = Biquad::lowpass(3000.0f, 0.7f);
    float phase = 0.0f;
    for (int i = 0; i < t.length(); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        const float blow1 = env_ahr(s, 0.02f, 0.16f, 0.04f);
        const float blow2 = env_ahr(s - 0.22f, 0.03f, 0.62f, 0.12f);
        const float env = std::max(blow1, blow2);
        if (env <= 0.0f) continue;
        // The second blow starts 6% flat and slides up to pitch over 80 ms: at 0.26 s bend is
        // 0.97, about 452 Hz before vibrato.
        const float bend = s < 0.22f ? 1.0f : 0.94f + 0.06f * smoothstep_unit((s - 0.22f) / 0.08f);
        const float hz = 466.0f * bend * (1.0f + 0.01f * fast_sine(s * 6.5f));
        phase += hz / kAudioRate;
        phase -= std::floor(phase);
        const float x = buzz.at(phase);
        t.add(i, body.process(0.5f * x + 1.6f * horn.process(x)) * env);
    }
    return t.finish(kPeak);
}

}  // namespace art
