#include "art/jingles.h"

#include <algorithm>
#include <array>

#include "art/instruments.h"

namespace art {

namespace {

constexpr float kPeak = 0.9f;
constexpr float kSa = 62.0f;  // D4: the tonic of the game's tunes

// Scale steps of the major pentatonic (Sa Re Ga Pa Dha) to semitones, across octaves.
float penta(int step) {
    constexpr std::array<int, 5> semis = {0, 2, 4, 7, 9};
    const int octave = step >= 0 ? step / 5 : (step - 4) / 5;
    const int idx = step - octave * 5;
    return kSa + static_cast<float>(octave * 12 + semis[static_cast<std::size_t>(idx)]);
}

std::vector<float> shehnai_fanfare() {
    Track t = Track::of_seconds(2.3f);
    // A quick run up the scale, then a long high Sa with a dhol roll under it.
    const std::array<int, 6> run = {0, 1, 2, 3, 4, 5};
    for (std::size_t i = 0; i < run.size(); ++i)
        t.add_at(0.09f * static_cast<float>(i), reed(note_hz(penta(run[i])), 0.12f, 0.8f), 1.0f);
    t.add_at(0.54f, reed(note_hz(penta(5)), 1.55f, 1.0f, note_hz(penta(4)), 0.06f), 1.0f);
    t.add_at(0.54f, reed(note_hz(penta(3) - 12.0f), 1.45f, 0.45f), 1.0f);
    const std::vector<float> tak = dhol_treble(1.0f, 101), dhum = dhol_bass(1.0f, 102);
    for (int k = 0; k < 8; ++k) t.add_at(0.06f * static_cast<float>(k), tak, 0.25f + 0.05f * static_cast<float>(k));
    t.add_at(0.54f, dhum, 1.0f);
    t.add_at(0.54f, manjira(1.0f, 103), 0.6f);
    t.add_at(1.1f, dhum, 0.7f);
    t.add_at(1.1f, tak, 0.5f);
    return t.finish(kPeak);
}

std::vector<float> dhol_fanfare() {
    Track t = Track::of_seconds(2.1f);
    // "Ta-ta-taaa": three chords of reeds, the dhol hitting with each.
    const std::array<std::array<int, 3>, 3> chords = {{{0, 2, 3}, {1, 3, 4}, {3, 5, 7}}};
    const std::array<float, 3> starts = {0.0f, 0.18f, 0.36f};
    const std::array<float, 3> lengths = {0.15f, 0.15f, 1.5f};
    const std::vector<float> tak = dhol_treble(1.0f, 111), dhum = dhol_bass(1.0f, 112);
    for (std::size_t c = 0; c < chords.size(); ++c) {
        for (int step : chords[c]) t.add_at(starts[c], reed(note_hz(penta(step)), lengths[c], 0.5f), 1.0f);
        t.add_at(starts[c], c == 2 ? dhum : tak, c == 2 ? 1.0f : 0.6f);
    }
    for (int k = 0; k < 6; ++k) t.add_at(0.6f + 0.12f * static_cast<float>(k), tak, 0.35f);
    t.add_at(1.35f, dhum, 0.8f);
    t.add_at(1.35f, manjira(1.0f, 113), 0.7f);
    return t.finish(kPeak);
}

}  // namespace

std::vector<float> level_up_samples(int index) {
    return std::clamp(index, 0, kLevelUpCount - 1) == 1 ? dhol_fanfare() : shehnai_fanfare();
}

std::vector<float> game_over_samples() {
    Track t = Track::of_seconds(2.6f);
    // Pa Ga Re Sa, slowing, then a long low note that sags like a kite losing its string.
    const std::array<int, 4> fall = {3, 2, 1, 0};
    float at = 0.0f;
    for (std::size_t i = 0; i < fall.size(); ++i) {
        const float len = 0.22f + 0.05f * static_cast<float>(i);
        t.add_at(at, reed(note_hz(penta(fall[i])), len, 0.9f), 1.0f);
        at += len + 0.03f;
    }
    std::vector<float> last = reed(note_hz(penta(-1)), 1.0f, 1.0f, note_hz(penta(0)), 0.12f);
    // Bend the final note down by reading it ever slower.
    std::vector<float> sag(last.size(), 0.0f);
    float pos = 0.0f;
    for (std::size_t i = 0; i < sag.size(); ++i) {
        const float s = static_cast<float>(i) / kAudioRate;
        pos += 1.0f - 0.12f * smoothstep_unit((s - 0.4f) / 0.6f);
        const auto j = static_cast<std::size_t>(pos);
        if (j + 1 >= last.size()) break;
        sag[i] = last[j];
    }
    // Reading slower never reaches the note's own release, so fade it here.
    const std::size_t fade = static_cast<std::size_t>(seconds_to_samples(0.15f));
    for (std::size_t i = 0; i < fade && i < sag.size(); ++i)
        sag[sag.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    t.add_at(at, sag, 1.0f);
    t.add_at(at, dhol_bass(1.0f, 121), 0.8f);
    t.add_at(at + 0.5f, dhol_bass(1.0f, 122), 0.5f);
    return t.finish(kPeak);
}

}  // namespace art
