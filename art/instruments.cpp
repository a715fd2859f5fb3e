/*
 * Renders single notes and hits into fresh sample buffers, mostly by summing swept or fixed sines
 * and filtered noise under decay envelopes; the string is a delay line fed back on itself, and the
 * reed reads a wavetable. Nothing is normalised here, so the caller's gain, where there is one,
 * scales the result directly. The phases, envelopes and filters are local to a call and move on
 * one sample per loop pass, so a step skipped or called twice would shift pitch or timing.
 */
#include "art/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/rng.h"

namespace art {

namespace {

// Phase accumulator that keeps the phase small, so long notes do not lose precision.
struct Phase {
    // Position in the cycle, from 0 up to but not including 1.
    float value = 0.0f;
    float step(float hz) {
        // Returns the phase from before the step, so a sine starts at zero and does not click.
        const float v = value;
        value += hz * kInvAudioRate;
        if (value >= 1.0f) value -= std::floor(value);
        return v;
    }
};

}  // namespace

// Plucked string by the Karplus-Strong method: a short delay line filled with noise is read back,
// averaged, slightly weakened and written in again. The line's length sets the pitch, and the
// averaging dulls the tone as it rings. Both hz and decay must be above zero.
std::vector<float> pluck(float hz, float seconds, float decay, float brightness, std::uint64_t seed) {
    const int n = static_cast<int>(seconds_to_samples(seconds));
    std::vector<float> out(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    // The two-point average delays half a sample; the read position makes up for it.
    const float period = static_cast<float>(kAudioRate) / hz - 0.5f;
    // A few spare cells keep the write position clear of the two cells being read.
    const int size = static_cast<int>(period) + 4;
    std::vector<float> line(static_cast<std::size_t>(size), 0.0f);
    Rng rng(seed);
    float smooth = 0.0f;
    // Smooths the starting noise. Brightness 0 gives 0.15, a dull pick, and 1 gives 0.95, which
    // leaves the noise almost as it is.
    const float pick = 0.15f + 0.8f * clamp_unit(brightness);
    for (int i = 0; i < size; ++i) {
        smooth += pick * (rng.signed_unit() - smooth);
        line[static_cast<std::size_t>(i)] = smooth;
    }
    // Loss per trip round the line, chosen so that the level falls to a thousandth after decay
    // seconds. For 1180 Hz and 0.25 s that is 295 trips at about 0.977 each.
    const float loss = std::pow(10.0f, -3.0f / (decay * hz));
    // The read point trails the write point by `period`: a fixed whole part and fraction.
    const int whole = static_cast<int>(period);
    // At 1180 Hz the period is about 18.19 samples, so whole is 18 and frac about 0.81. Writing at
    // 19 and reading cells 0 and 1, which are 19 and 18 samples old, blends to a delay of 18.19.
    const float frac = 1.0f - (period - static_cast<float>(whole));
    int write = whole + 1;
    int r0 = (write - whole - 1 + size) % size;
    float prev = 0.0f;
    for (int i = 0; i < n; ++i) {
        const int r1 = r0 + 1 == size ? 0 : r0 + 1;
        const float delayed =
            line[static_cast<std::size_t>(r0)] * (1.0f - frac) + line[static_cast<std::size_t>(r1)] * frac;
        // Averaging with the previous read is the string's damping: high harmonics die first. It
        // also adds the half sample that was taken off the period.
        const float y = loss * 0.5f * (delayed + prev);
        prev = delayed;
        // The output goes back into the line and is heard again one period later, which is what
        // keeps the string ringing.
        line[static_cast<std::size_t>(write)] = y;
        out[static_cast<std::size_t>(i)] = y;
        if (++write == size) write = 0;
        if (++r0 == size) r0 = 0;
    }
    // Soften the very first samples so the pick does not click.
    for (int i = 0; i < std::min(n, 40); ++i) out[static_cast<std::size_t>(i)] *= static_cast<float>(i) / 40.0f;
    return out;
}

std::vector<float> dhol_bass(float gain, std::uint64_t seed) {
    Track t = Track::of_seconds(0.5f);
    Rng rng(seed);
    Biquad thump = Biquad::lowpass(260.0f, 0.7f);
    Phase ph, ph2;
    DecayEnvelope body(0.002f, 0.17f), overtone(0.002f, 0.05f), hit(0.001f, 0.015f), sweep(0.0f, 0.035f);
    for (int i = 0; i < t.length(); ++i) {
        // The pitch drops from 135 Hz towards 60 Hz like a slackening drum skin; after 35 ms it is
        // near 88 Hz.
        const float hz = 60.0f + 75.0f * sweep.next();
        float v = fast_sine(ph.step(hz)) * body.next();
        // The overtone follows the same sweep at a ratio that is not a whole number, as drum skins
        // do, and fades much sooner than the body.
        v += 0.3f * fast_sine(ph2.step(hz * 1.52f)) * overtone.next();
        // A short burst of low noise stands for the stick's impact.
        v += 0.6f * thump.process(rng.signed_unit()) * hit.next();
        t.samples()[static_cast<std::size_t>(i)] = v * gain;
    }
    return t.samples();
}

std::vector<float> dhol_treble(float gain, std::uint64_t seed) {
    Track t = Track::of_seconds(0.2f);
    Rng rng(seed);
    Biquad snap = Biquad::bandpass(2300.0f, 1.1f);
    Phase ph;
    DecayEnvelope tone(0.001f, 0.045f), crack(0.0008f, 0.016f), sweep(0.0f, 0.02f);
    for (int i = 0; i < t.length(); ++i) {
        // A smaller sweep than the bass, 390 down to 330 Hz, gives a tight, high stroke.
        const float hz = 330.0f + 60.0f * sweep.next();
        float v = 0.7f * fast_sine(ph.step(hz)) * tone.next();
        v += 1.4f * snap.process(rng.signed_unit()) * crack.next();
        t.samples()[static_cast<std::size_t>(i)] = v * gain;
    }
    return t.samples();
}

std::vector<float> manjira(float gain, std::uint64_t seed) {
    Track t = Track::of_seconds(0.55f);
    Rng rng(seed);
    Biquad hiss = Biquad::highpass(5000.0f, 0.7f);
    // The partials are not multiples of one pitch, which gives the ring its metallic colour. They
    // must stay below the 11025 Hz Nyquist limit.
    constexpr std::array<float, 5> partials = {2630.0f, 3710.0f, 4920.0f, 6150.0f, 7380.0f};
    std::array<Phase, 5> ph{};
    // Higher partials fade sooner, so the ring mellows as it dies away.
    std::array<DecayEnvelope, 5> env = {DecayEnvelope(0.001f, 0.22f), DecayEnvelope(0.001f, 0.19f),
                                        DecayEnvelope(0.001f, 0.16f), DecayEnvelope(0.001f, 0.13f),
                                        DecayEnvelope(0.001f, 0.10f)};
    DecayEnvelope noise_env(0.001f, 0.03f);
    for (int i = 0; i < t.length(); ++i) {
        float v = 0.0f;
        for (std::size_t k = 0; k < partials.size(); ++k)
            v += fast_sine(ph[k].step(partials[k])) * env[k].next() / static_cast<float>(k + 1);
        v += 0.6f * hiss.process(rng.signed_unit()) * noise_env.next();
        t.samples()[static_cast<std::size_t>(i)] = v * gain * 0.5f;
    }
    return t.samples();
}

std::vector<float> dandiya_click(float gain, std::uint64_t seed) {
    Track t = Track::of_seconds(0.09f);
    Rng rng(seed);
    // A narrow band makes the noise ring like wood but lets little of it through, hence the factor
    // of 3 below.
    Biquad wood = Biquad::bandpass(1650.0f, 5.0f);
    Phase ph;
    DecayEnvelope knock(0.0008f, 0.012f), tone(0.0008f, 0.016f);
    for (int i = 0; i < t.length(); ++i) {
        float v = 3.0f * wood.process(rng.signed_unit()) * knock.next();
        v += 0.5f * fast_sine(ph.step(1180.0f)) * tone.next();
        t.samples()[static_cast<std::size_t>(i)] = v * gain;
    }
    return t.samples();
}

std::vector<float> shaker(float gain, std::uint64_t seed) {
    Track t = Track::of_seconds(0.1f);
    Rng rng(seed);
    Biquad hp = Biquad::highpass(4200.0f, 0.7f);
    for (int i = 0; i < t.length(); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        // The 12 ms rise is slow for a percussion sound and makes a swish instead of a hit.
        const float env = s < 0.012f ? s / 0.012f : std::exp(-(s - 0.012f) / 0.025f);
        t.samples()[static_cast<std::size_t>(i)] = hp.process(rng.signed_unit()) * env * gain * 0.6f;
    }
    return t.samples();
}

std::vector<float> clap(float gain, std::uint64_t seed) {
    Track t = Track::of_seconds(0.18f);
    Rng rng(seed);
    Biquad bp = Biquad::bandpass(1300.0f, 0.9f);
    for (int i = 0; i < t.length(); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        // A clap is a few fast slaps of skin, then a short room tail.
        float env = 0.0f;
        // Slaps start 9 ms apart. Taking the maximum, not the sum, keeps the envelope at 1 or
        // below where they overlap, and a slap that has not started yet counts as 0.
        for (float at : {0.0f, 0.009f, 0.018f}) env = std::max(env, env_ad(s - at, 0.0006f, 0.004f));
        // The tail starts at half level, 22 ms in, and fades far more slowly than the slaps.
        env = std::max(env, 0.5f * env_ad(s - 0.022f, 0.001f, 0.035f));
        t.samples()[static_cast<std::size_t>(i)] = 2.0f * bp.process(rng.signed_unit()) * env * gain;
    }
    return t.samples();
}

namespace {

const Wavetable& reed_table(float hz) {
    // Bright, nasal double reed; two tables keep the harmonics under the Nyquist limit.
    auto amps = [](int count) {
        std::vector<float> a;
        // A weakened fundamental and softer even harmonics shape the tone. Harmonic 8, for
        // example, gets about 0.171 x 0.8 x 0.65 = 0.089.
        for (int k = 1; k <= count; ++k)
            a.push_back((k == 1 ? 0.55f : 1.0f) / std::pow(static_cast<float>(k), 0.85f) * (k % 2 ? 1.0f : 0.8f) *
                        (k > 6 ? std::pow(6.0f / static_cast<float>(k), 1.5f) : 1.0f));  // the bore damps the top
        return a;
    };
    // Sixteen harmonics at 620 Hz reach 9920 Hz, just under the limit; eight are good up to about
    // 1378 Hz.
    static const Wavetable low = Wavetable::from_harmonics(amps(16));
    static const Wavetable high = Wavetable::from_harmonics(amps(8));
    return hz < 620.0f ? low : high;
}

}  // namespace

// One reed note, optionally sliding in from another pitch. A from_hz or glide of zero or less
// turns the slide off.
std::vector<float> reed(float hz, float seconds, float gain, float from_hz, float glide) {
    Track t = Track::of_seconds(seconds);
    // Choosing by the higher end of the glide keeps the harmonics in range for the whole note
    // without changing tables midway.
    const Wavetable& table = reed_table(std::max(hz, from_hz));
    Biquad nasal = Biquad::bandpass(1500.0f, 0.9f);
    const float release = std::min(0.08f, seconds * 0.3f);
    // The glide is a steady ratio per sample, from the old pitch to the new.
    const bool gliding = from_hz > 0.0f && glide > 0.0f;
    const int glide_samples = gliding ? std::max(1, static_cast<int>(seconds_to_samples(glide))) : 0;
    // Equal ratios sound like an even slide. From 300 to 400 Hz in 0.1 s, the 2205 steps multiply
    // the pitch by about 1.00013 each.
    const float glide_step = gliding ? std::pow(hz / from_hz, 1.0f / static_cast<float>(glide_samples)) : 1.0f;
    float glide_hz = gliding ? from_hz : hz;
    // Loudness and vibrato depth move slowly: work them out once a block, ramp in between.
    constexpr int block = 32;
    auto control = [&](int i, float& env, float& depth) {
        const float s = static_cast<float>(i) / kAudioRate;
        // Vibrato waits 0.12 s and grows to 0.7 percent of the pitch by 0.37 s, so short notes
        // stay plain.
        depth = 0.007f * smoothstep_unit((s - 0.12f) / 0.25f);
        // The note opens at 85 percent and swells to full level over 0.3 s, within the attack and
        // release.
        env = env_ahr(s, 0.035f, seconds, release) * (0.85f + 0.15f * smoothstep_unit(s / 0.3f));
    };
    const int n = t.length();
    float* out = t.samples().data();
    float env0 = 0.0f, depth0 = 0.0f;
    control(0, env0, depth0);
    const float vib_step = 5.6f / kAudioRate;
    float vib = 0.0f, phase = 0.0f;
    for (int b0 = 0; b0 < n; b0 += block) {
        float env1 = 0.0f, depth1 = 0.0f;
        control(std::min(n, b0 + block), env1, depth1);
        const int b1 = std::min(n, b0 + block);
        const float denv = (env1 - env0) / block, ddepth = (depth1 - depth0) / block;
        float env = env0, depth = depth0;
        for (int i = b0; i < b1; ++i) {
            float f = hz;
            // Once the glide is over the exact target is used, so rounding in the repeated
            // multiplication cannot leave the note out of tune.
            if (i < glide_samples) {
                f = glide_hz;
                glide_hz *= glide_step;
            }
            f *= 1.0f + depth * fast_sine(vib);
            vib += vib_step;
            if (vib >= 1.0f) vib -= 1.0f;
            const float x = table.at(phase);
            phase += f * kInvAudioRate;
            if (phase >= 1.0f) phase -= 1.0f;
            // The plain wave keeps the body of the tone, and the band around 1500 Hz adds the
            // nasal edge.
            out[i] = (0.55f * x + 1.4f * nasal.process(x)) * env * gain;
            env += denv, depth += ddepth;
        }
        env0 = env1, depth0 = depth1;
    }
    // The last block ramps towards the closing value; make sure the note ends silent.
    if (n > 0) out[n - 1] = 0.0f;
    return t.samples();
}

std::vector<float> bell(float hz, float seconds, float gain) {
    Track t = Track::of_seconds(seconds);
    // The upper ratios are not whole numbers, which is what makes the sum sound like a bell and
    // not like a string.
    constexpr std::array<float, 5> ratio = {1.0f, 2.0f, 2.76f, 5.4f, 8.93f};
    constexpr std::array<float, 5> amp = {1.0f, 0.45f, 0.55f, 0.22f, 0.1f};
    constexpr std::array<float, 5> tau = {0.55f, 0.35f, 0.28f, 0.14f, 0.07f};
    std::array<Phase, 5> ph{};
    // Decay times scale with the note: at 2 s the lowest partial has a time constant of 1.1 s and
    // the highest 0.14 s.
    std::array<DecayEnvelope, 5> env = {
        DecayEnvelope(0.0015f, tau[0] * seconds), DecayEnvelope(0.0015f, tau[1] * seconds),
        DecayEnvelope(0.0015f, tau[2] * seconds), DecayEnvelope(0.0015f, tau[3] * seconds),
        DecayEnvelope(0.0015f, tau[4] * seconds)};
    for (int i = 0; i < t.length(); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        float v = 0.0f;
        for (std::size_t k = 0; k < ratio.size(); ++k) {
            const float e = env[k].next();
            const float f = hz * ratio[k];
            // Partials too near the Nyquist limit would fold back as false tones. At 1200 Hz the
            // top one, 10716 Hz, is left out, while 6480 Hz still sounds.
            if (f > kAudioRate * 0.45f) continue;
            v += amp[k] * fast_sine(ph[k].step(f)) * e;
        }
        // The lowest partial is still audible at the end of the note, so the last 30 ms fade in a
        // straight line towards zero.
        const float tail = s > seconds - 0.03f ? (seconds - s) / 0.03f : 1.0f;
        t.samples()[static_cast<std::size_t>(i)] = v * gain * 0.5f * tail;
    }
    return t.samples();
}

}  // namespace art
