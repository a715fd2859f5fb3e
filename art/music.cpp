/*
 * Synthesises the three music loops from code, on a fixed grid of sequencer steps.
 * music_loop_samples picks a composer function, which builds a Loop, lays percussion over it with
 * pattern strings, then places melody, drone or bass notes at step positions. Scale degrees become
 * pitches through degree_note, and plucked sounds come from a PluckBank that keeps what it has
 * rendered. The sounds are mixed into the one Track inside the Loop, and finish has to come last
 * because it turns that mix into the returned samples.
 */
#include "art/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

#include "art/instruments.h"

namespace art {

namespace {

// The three loops share this value, which Loop::finish passes on to Track::finish.
constexpr float kPeak = 0.85f;

// A loop measured in sequencer steps of a whole number of samples, so every hit lands on
// an exact sample and the loop length is exact too.
class Loop {
public:
    // The track length is the product of the arguments: 5600 samples, 6 steps and 8 bars give
    // 268800 samples.
    Loop(int step_samples, int steps_per_bar, int bars)
        : step_(step_samples),
          steps_per_bar_(steps_per_bar),
          bars_(bars),
          track_(step_samples * steps_per_bar * bars, true) {}

    int steps() const { return steps_per_bar_ * bars_; }
    int steps_per_bar() const { return steps_per_bar_; }
    float step_seconds() const { return static_cast<float>(step_) / kAudioRate; }

    // Steps may be fractional, and the position is rounded to the nearest sample. With 5600
    // samples a step, step 1.5 lands on sample 8400.
    void place(float step, const std::vector<float>& sound, float gain) {
        track_.mix(static_cast<int>(std::lround(step * static_cast<float>(step_))), sound, gain);
    }

    // One character per step, repeated every bar: 'x' full hit, 'o' soft, '.' rest.
    void pattern(std::string_view bar, const std::vector<float>& a, const std::vector<float>& b, float gain) {
        // Counts hits rather than steps and is not reset at a bar line, so a and b keep
        // alternating. A bar with seven hits therefore starts its next repeat on the other sound,
        // while a bar with two hits gives each position the same sound every time.
        int n = 0;
        for (int s = 0; s < steps(); ++s) {
            // The second modulo repeats a short pattern within the bar; characters beyond the bar
            // length are not reached. The pattern must not be empty, because its size is a
            // divisor.
            const char c = bar[static_cast<std::size_t>(s % steps_per_bar_) % bar.size()];
            if (c == '.') continue;
            // Any character other than '.' and 'x' plays softly: a gain of 0.8 becomes 0.36.
            place(static_cast<float>(s), (n++ % 2 == 0) ? a : b, c == 'x' ? gain : gain * 0.45f);
        }
    }

    std::vector<float> finish() { return track_.finish(kPeak); }

private:
    int step_, steps_per_bar_, bars_;
    Track track_;
};

// Major pentatonic degrees (Sa Re Ga Pa Dha, then up the octave) to MIDI notes above `sa`.
float degree_note(float sa, int degree) {
    constexpr std::array<int, 5> semis = {0, 2, 4, 7, 9};
    // Division truncates towards zero, so negative degrees are shifted by 4 first to round down
    // and keep the table index within 0 to 4. Degree -1 gives octave -1 and index 4, which is -12
    // + 9 = 3 semitones below sa; degree 5 gives octave 1 and index 0, 12 above.
    const int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    return sa + static_cast<float>(octave * 12 + semis[static_cast<std::size_t>(degree - octave * 5)]);
}

struct Note {
    // Counted from the start of the loop, except in the bar riffs of tumbi_bhangra, which add the
    // bar offset when placed.
    float step;
    int degree;
    // Sets the duration in reed_line and the number of repeated strokes in garba_menu; the tumbi
    // riffs do not read it.
    float length;  // in steps
};

// Plucked notes repeat their pitch a lot: render each pitch once.
class PluckBank {
public:
    PluckBank(float decay, float brightness, float seconds, std::uint64_t seed)
        : decay_(decay), brightness_(brightness), seconds_(seconds), seed_(seed) {}
    // Returns a reference into the map. Adding other pitches to a std::map does not move existing
    // entries, so the reference holds for as long as the bank lives.
    const std::vector<float>& get(float midi) {
        // An integer key in tenths of a semitone avoids comparing floats: note 74 becomes 740. It
        // is also added to the seed, so each pitch is rendered with its own seed.
        const int key = static_cast<int>(std::lround(midi * 10.0f));
        auto it = cache_.find(key);
        if (it == cache_.end())
            it = cache_
                     .emplace(key, pluck(note_hz(midi), seconds_, decay_, brightness_,
                                         seed_ + static_cast<std::uint64_t>(key)))
                     .first;
        return it->second;
    }

private:
    float decay_, brightness_, seconds_;
    std::uint64_t seed_;
    std::map<int, std::vector<float>> cache_;
};

// A legato reed line: each note glides in from the one before, as a shehnai player bends.
void reed_line(Loop& loop, float sa, const std::vector<Note>& notes, float gain) {
    // Zero means there is no earlier note, so the first one is given no glide time. Notes must be
    // listed in playing order, since each glide starts from the previous entry's pitch.
    float prev_hz = 0.0f;
    for (const Note& n : notes) {
        const float hz = note_hz(degree_note(sa, n.degree));
        // The extra 0.04 seconds lets a note overlap the start of the next one, so no gap opens in
        // the legato line.
        const float seconds = n.length * loop.step_seconds() + 0.04f;
        loop.place(n.step, reed(hz, seconds, 1.0f, prev_hz, prev_hz > 0.0f ? 0.05f : 0.0f), gain);
        prev_hz = hz;
    }
}

std::vector<float> garba_menu() {
    // 6/8 garba, eight bars of six quavers.
    Loop loop(5600, 6, 8);
    const float sa = 62.0f;  // D4
    // Each drum is rendered twice with a different last argument, so that pattern can alternate
    // two takes of it.
    const auto bass_a = dhol_bass(1.0f, 201), bass_b = dhol_bass(1.0f, 202);
    const auto tak_a = dhol_treble(1.0f, 203), tak_b = dhol_treble(1.0f, 204);
    const auto stick_a = dandiya_click(1.0f, 205), stick_b = dandiya_click(1.0f, 206);
    const auto bells = manjira(1.0f, 207), shake = shaker(1.0f, 208);
    loop.pattern("x..o..", bass_a, bass_b, 0.55f);
    loop.pattern("..x..x", tak_a, tak_b, 0.3f);
    loop.pattern("x.xx.x", stick_a, stick_b, 0.35f);
    loop.pattern(".o..o.", bells, bells, 0.3f);
    loop.pattern("oooooo", shake, shake, 0.25f);

    // Santoor tune; long notes are struck again softly, as the hammers do.
    PluckBank santoor(1.1f, 0.85f, 1.4f, 210);
    // Each note starts where the one before ends, and the last covers steps 42 to 48, exactly the
    // end of eight bars of six.
    const std::vector<Note> tune = {
        {0, 2, 2},  {2, 3, 1},  {3, 4, 2},  {5, 3, 1},  {6, 2, 2},  {8, 1, 1},  {9, 0, 3},  {12, 2, 2},  {14, 3, 1},
        {15, 4, 2}, {17, 5, 1}, {18, 4, 2}, {20, 3, 1}, {21, 2, 3}, {24, 5, 2}, {26, 4, 1}, {27, 3, 2},  {29, 4, 1},
        {30, 3, 2}, {32, 2, 1}, {33, 1, 2}, {35, 2, 1}, {36, 2, 2}, {38, 1, 1}, {39, 0, 2}, {41, -1, 1}, {42, 0, 6},
    };
    for (const Note& n : tune) {
        const auto& s = santoor.get(degree_note(sa + 12.0f, n.degree));
        loop.place(n.step, s, 0.5f);
        // Repeats begin one step after the first stroke and come every half step until the note
        // ends. A length of 2 adds strokes at 1 and 1.5; a length of 1 adds none.
        for (float r = 1.0f; r < n.length; r += 0.5f) loop.place(n.step + r, s, 0.16f);
    }
    // Tanpura-like drone: Pa, Sa, Sa, low Sa, once a bar.
    PluckBank drone(2.5f, 0.4f, 2.2f, 220);
    // Four strokes spaced 1.5 steps apart fill the six-step bar, evenly crossing the quaver
    // pattern. Their notes are 57, 62, 62 and 50.
    for (int bar = 0; bar < 8; ++bar) {
        const float at = static_cast<float>(bar * 6);
        loop.place(at, drone.get(sa - 5.0f), 0.22f);
        loop.place(at + 1.5f, drone.get(sa), 0.18f);
        loop.place(at + 3.0f, drone.get(sa), 0.18f);
        loop.place(at + 4.5f, drone.get(sa - 12.0f), 0.22f);
    }
    return loop.finish();
}

std::vector<float> shehnai_dhol() {
    // 4/4 at 126 beats a minute, six bars of semiquavers.
    Loop loop(2625, 16, 6);
    const float sa = 62.0f;
    const auto bass_a = dhol_bass(1.0f, 301), bass_b = dhol_bass(1.0f, 302);
    const auto tak_a = dhol_treble(1.0f, 303), tak_b = dhol_treble(1.0f, 304);
    const auto bells = manjira(1.0f, 305), shake = shaker(1.0f, 306);
    loop.pattern("x.....x.x.....o.", bass_a, bass_b, 0.8f);
    loop.pattern("..x.o..x..x.o.xo", tak_a, tak_b, 0.45f);
    loop.pattern("....x.......x...", bells, bells, 0.25f);
    loop.pattern("x.o.x.o.x.o.x.o.", shake, shake, 0.3f);
    // The notes run end to end over 96 steps, six bars of 16, so a change to the bar count needs a
    // change here too.
    const std::vector<Note> tune = {
        {0, 3, 4},  {4, 4, 2},  {6, 3, 2},  {8, 2, 4},  {12, 1, 2}, {14, 2, 2}, {16, 3, 6}, {22, 2, 2}, {24, 1, 4},
        {28, 0, 4}, {32, 2, 2}, {34, 3, 2}, {36, 4, 4}, {40, 5, 4}, {44, 4, 2}, {46, 3, 2}, {48, 4, 6}, {54, 3, 2},
        {56, 2, 8}, {64, 5, 4}, {68, 6, 2}, {70, 5, 2}, {72, 4, 4}, {76, 3, 4}, {80, 2, 4}, {84, 1, 4}, {88, 0, 8},
    };
    reed_line(loop, sa, tune, 0.42f);
    PluckBank drone(2.5f, 0.4f, 2.0f, 320);
    // Six bars of four beats make the 24 plucks, and a beat is four steps.
    for (int beat = 0; beat < 24; ++beat) {
        // The first beat of a bar takes note 45, the third 50, the second and fourth 57, so the
        // bank renders just three sounds.
        const float note = beat % 4 == 0 ? sa - 17.0f : (beat % 4 == 2 ? sa - 12.0f : sa - 5.0f);
        loop.place(static_cast<float>(beat * 4), drone.get(note), 0.2f);
    }
    return loop.finish();
}

std::vector<float> tumbi_bhangra() {
    // 4/4 at 147 beats a minute, eight bars.
    Loop loop(2250, 16, 8);
    const float sa = 64.0f;  // E4, so the two gameplay tracks do not sound alike
    const auto bass_a = dhol_bass(1.0f, 401), bass_b = dhol_bass(1.0f, 402);
    const auto tak_a = dhol_treble(1.0f, 403), tak_b = dhol_treble(1.0f, 404);
    const auto clap_a = clap(1.0f, 405), clap_b = clap(1.0f, 406);
    const auto shake = shaker(1.0f, 407);
    loop.pattern("x..x..x.x..x..x.", bass_a, bass_b, 0.75f);
    loop.pattern("..x...x...x..xo.", tak_a, tak_b, 0.4f);
    loop.pattern("....x.......x...", clap_a, clap_b, 0.4f);
    loop.pattern("oxoxoxoxoxoxoxox", shake, shake, 0.25f);

    PluckBank tumbi(0.35f, 1.0f, 0.4f, 410);
    const std::vector<Note> riff_a = {{0, 5, 1}, {2, 5, 1},  {3, 4, 1},  {4, 3, 1},  {6, 4, 1},
                                      {8, 5, 1}, {10, 6, 1}, {11, 5, 1}, {12, 4, 1}, {14, 3, 1}};
    const std::vector<Note> riff_b = {{0, 2, 1}, {2, 3, 1},  {3, 2, 1},  {4, 1, 1},  {6, 2, 1},
                                      {8, 3, 1}, {10, 4, 1}, {12, 3, 1}, {14, 2, 1}, {15, 1, 1}};
    const std::vector<Note> riff_end = {{0, 2, 1}, {2, 1, 1},  {4, 0, 1},  {6, 0, 1},
                                        {8, 1, 1}, {10, 2, 1}, {12, 3, 1}, {14, 4, 1}};
    // Holds pointers so that repeated bars share one riff without copying it. There is one entry
    // per bar, and the count must match the eight bars given to the Loop.
    const std::array<const std::vector<Note>*, 8> bars = {&riff_a, &riff_b, &riff_a, &riff_end,
                                                          &riff_a, &riff_b, &riff_a, &riff_end};
    // Riff steps are relative to their bar, so the bar offset is added: step 2 of bar index 3
    // lands on step 50.
    for (std::size_t bar = 0; bar < bars.size(); ++bar)
        for (const Note& n : *bars[bar])
            loop.place(static_cast<float>(bar * 16) + n.step, tumbi.get(degree_note(sa + 12.0f, n.degree)), 0.4f);
    // A shehnai answer over the second half.
    const std::vector<Note> answer = {{64, 5, 6},  {70, 4, 2},  {72, 3, 8}, {80, 4, 4},  {84, 3, 2},
                                      {86, 2, 2},  {88, 1, 8},  {96, 2, 6}, {102, 3, 2}, {104, 4, 8},
                                      {112, 3, 4}, {116, 1, 4}, {120, 0, 8}};
    // The steps in this line count from the start of the loop: it enters at step 64, the fifth
    // bar, and ends at 128.
    reed_line(loop, sa, answer, 0.3f);
    PluckBank bass(1.2f, 0.3f, 1.0f, 420);
    for (int bar = 0; bar < 8; ++bar) {
        const float at = static_cast<float>(bar * 16);
        // The root is note 40, raised by 7 to 47 in the bars with index 3 and 7, where riff_end
        // plays.
        const float root = sa - 24.0f + (bar % 4 == 3 ? 7.0f : 0.0f);
        loop.place(at, bass.get(root), 0.45f);
        loop.place(at + 6.0f, bass.get(root), 0.3f);
        loop.place(at + 8.0f, bass.get(root + 7.0f), 0.35f);
    }
    return loop.finish();
}

}  // namespace

std::vector<float> music_loop_samples(int index) {
    // An index of -1 clamps to 0 and takes the default branch; 7 clamps to 2. The loop is
    // synthesised afresh on each call, so a caller that needs it again should keep the result.
    switch (std::clamp(index, 0, kMusicLoopCount - 1)) {
        case kGameplayMusicLoop1: return shehnai_dhol();
        case kGameplayMusicLoop2: return tumbi_bhangra();
        default: return garba_menu();
    }
}

}  // namespace art
