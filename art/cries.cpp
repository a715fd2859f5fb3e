/*
 * Renders the crowd's reactions to a cut kite as ready-to-play sample buffers. A builder opens a
 * one-shot Track, lets the crowd voices, whistles and claps add themselves on top of one another,
 * and calls finish last, since that step rescales the whole mix and fades its end. The layers
 * share nothing but the Track and take fixed seeds, a different one for each noisy layer within a
 * mix, so their voices do not line up.
 */
#include "art/cries.h"

#include <algorithm>

#include "art/crowd.h"
#include "art/instruments.h"
#include "art/rng.h"

namespace art {

namespace {

constexpr float kPeak = 0.9f;

// "Kai-po che!": two quick syllables, then the long, high shout.
std::vector<Syllable> kaipo_che(float at, float pace, float lift) {
    // The pace stretches gaps and lengths but not the start time, and lift raises only the opening
    // pitch of the last shout. With at 0.02 and pace 1 the syllables start at 0.02, 0.21 and 0.38
    // s.
    return {
        {at, 0.13f * pace, Onset::K, Vowel::A, Vowel::I, 1.0f, 1.12f},
        {at + 0.19f * pace, 0.11f * pace, Onset::P, Vowel::O, Vowel::O, 1.08f, 1.1f},
        {at + 0.36f * pace, 0.55f * pace, Onset::Ch, Vowel::E, Vowel::E, 1.3f * lift, 0.95f},
    };
}

std::vector<float> big_kaipo_che() {
    Track t = Track::of_seconds(1.45f);
    const auto words = kaipo_che(0.02f, 1.0f, 1.0f);
    // The group fields are pitch, formant scale, voices, delay and gain. Higher groups also get a
    // larger formant scale, so they sound like smaller people and not like the same voice sped up.
    shout(t, words, {128.0f, 1.0f, 3, 0.00f, 1.0f}, 11);
    shout(t, words, {150.0f, 1.0f, 3, 0.02f, 0.9f}, 12);
    shout(t, words, {172.0f, 1.04f, 2, 0.04f, 0.8f}, 13);
    shout(t, words, {262.0f, 1.16f, 2, 0.01f, 0.7f}, 14);
    shout(t, words, {310.0f, 1.22f, 2, 0.03f, 0.6f}, 15);
    cheer(t, 0.35f, 1.05f, 0.35f, 16);
    whistle(t, 0.55f, 0.55f, 1900.0f, 2700.0f, 0.18f);
    // Claps start between 0.5 and 1.3 s and last 0.18 s, so a late one can run past 1.45 s; the
    // Track drops that part.
    applause(t, 0.5f, 0.8f, 14, 0.35f, 17);
    return t.finish(kPeak);
}

std::vector<float> small_kaipo_che() {
    // A few friends on the next roof, quicker and higher.
    Track t = Track::of_seconds(1.2f);
    // At pace 0.85 the long shout starts at 0.326 s, and lift 1.1 opens it at 1.43 times the
    // group's pitch.
    const auto words = kaipo_che(0.02f, 0.85f, 1.1f);
    shout(t, words, {165.0f, 1.03f, 2, 0.0f, 1.0f}, 21);
    shout(t, words, {330.0f, 1.25f, 2, 0.015f, 0.8f}, 22);
    whistle(t, 0.08f, 0.22f, 2200.0f, 2900.0f, 0.2f);
    whistle(t, 0.42f, 0.5f, 2900.0f, 1900.0f, 0.22f);
    cheer(t, 0.3f, 0.85f, 0.2f, 23);
    return t.finish(kPeak);
}

std::vector<float> lapet() {
    // "Lapet! Lapet!": wrap it in, the cut kite is ours.
    Track t = Track::of_seconds(1.3f);
    const std::vector<Syllable> words = {
        {0.02f, 0.10f, Onset::L, Vowel::A, Vowel::A, 1.05f, 1.1f},
        {0.15f, 0.16f, Onset::P, Vowel::E, Vowel::E, 1.25f, 1.15f},
        {0.45f, 0.10f, Onset::L, Vowel::A, Vowel::A, 1.1f, 1.15f},
        {0.58f, 0.38f, Onset::P, Vowel::E, Vowel::E, 1.35f, 1.0f},
    };
    shout(t, words, {138.0f, 1.0f, 3, 0.0f, 1.0f}, 31);
    shout(t, words, {160.0f, 1.02f, 2, 0.02f, 0.8f}, 32);
    shout(t, words, {285.0f, 1.2f, 2, 0.01f, 0.6f}, 33);
    // The "t" at the end of each "pet".
    Track ts = Track::of_seconds(1.3f);
    // The vowels of "pet" end near 0.32 and 0.97 s, so these bursts follow at 0.33 and 0.98 s.
    shout(ts,
          {{0.33f, 0.01f, Onset::T, Vowel::E, Vowel::E, 1.2f, 1.2f},
           {0.98f, 0.01f, Onset::T, Vowel::E, Vowel::E, 1.0f, 1.0f}},
          {140.0f, 1.0f, 1, 0.0f, 0.6f}, 34);
    // Both tracks have the same length, so one index is valid in both.
    for (int i = 0; i < t.length(); ++i) t.add(i, ts.samples()[static_cast<std::size_t>(i)]);
    cheer(t, 0.6f, 0.7f, 0.25f, 35);
    return t.finish(kPeak);
}

std::vector<float> roof_cheer() {
    // A long "Hoooo!" rising, with claps and a whistle.
    Track t = Track::of_seconds(1.35f);
    const std::vector<Syllable> words = {
        {0.02f, 0.95f, Onset::H, Vowel::O, Vowel::U, 1.0f, 1.35f},
    };
    shout(t, words, {130.0f, 1.0f, 3, 0.0f, 0.9f}, 41);
    shout(t, words, {155.0f, 1.0f, 3, 0.03f, 0.8f}, 42);
    shout(t, words, {290.0f, 1.2f, 2, 0.05f, 0.6f}, 43);
    cheer(t, 0.05f, 1.25f, 0.45f, 44);
    applause(t, 0.15f, 1.0f, 22, 0.4f, 45);
    whistle(t, 0.3f, 0.6f, 2000.0f, 3000.0f, 0.16f);
    return t.finish(kPeak);
}

}  // namespace

std::vector<float> cut_cry_samples(int index) {
    // After the clamp only 0 reaches the default. A higher kCutCryCount needs its own case here,
    // or the new index repeats the first cry.
    switch (std::clamp(index, 0, kCutCryCount - 1)) {
        case 1: return small_kaipo_che();
        case 2: return lapet();
        case 3: return roof_cheer();
        default: return big_kaipo_che();
    }
}

std::vector<float> player_cut_samples() {
    Track t = Track::of_seconds(1.5f);
    // The string snaps: a sharp crack and a bright twang that falls away.
    Rng rng(51);
    Biquad crack = Biquad::highpass(2500.0f, 0.7f);
    for (int i = 0; i < static_cast<int>(seconds_to_samples(0.05f)); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        // With an 8 ms decay the crack is down to about 0.2 percent when the loop stops at 50 ms,
        // so the stop is not heard.
        t.add(i, 1.6f * crack.process(rng.signed_unit()) * env_ad(s, 0.0005f, 0.008f));
    }
    const std::vector<float> twang = pluck(1180.0f, 0.35f, 0.25f, 0.9f, 52);
    float phase = 0.0f;
    for (std::size_t i = 0; i < twang.size(); ++i) {
        // Read the twang faster and slower to bend it down as the string goes slack.
        const float s = static_cast<float>(i) / kAudioRate;
        // The read step falls from 1 to 0.55 sample over 0.3 s, which bends 1180 Hz down to about
        // 650 Hz.
        phase += 1.0f - 0.45f * smoothstep_unit(s / 0.3f);
        const auto j = static_cast<std::size_t>(phase);
        // Interpolation-free reading still stops short of the last sample, whatever the bend above
        // is changed to.
        if (j + 1 >= twang.size()) break;
        // The fade runs from 0.25 to 0.35 s and so reaches zero where the twang ends.
        const float tail = 1.0f - smoothstep_unit((s - 0.25f) / 0.1f);
        t.add(static_cast<int>(i) + 40, twang[j] * 0.8f * tail);
    }
    // Then the whole rooftop groans: "Awww".
    const std::vector<Syllable> aww = {{0.18f, 1.1f, Onset::None, Vowel::A, Vowel::O, 1.15f, 0.72f}};
    // The pitch factors 1.15 to 0.72 make this group sink from about 144 to 90 Hz.
    shout(t, aww, {125.0f, 1.0f, 3, 0.0f, 0.9f}, 53);
    shout(t, aww, {148.0f, 1.0f, 3, 0.03f, 0.8f}, 54);
    shout(t, aww, {270.0f, 1.18f, 2, 0.05f, 0.55f}, 55);
    return t.finish(kPeak);
}

}  // namespace art
