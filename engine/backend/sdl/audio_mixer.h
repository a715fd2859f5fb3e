#pragma once
// Mixes what the world's audio sources are playing into one mono stream, on the frame thread.
// The engine's playing state is the truth: a voice starts when its source plays, follows the
// source's playback time when it jumps, and ends when the source stops or goes away.
#include <cstddef>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/ref.h"

namespace engine::sdl {

class AudioMixer {
public:
    explicit AudioMixer(int output_rate) : rate_(output_rate > 0 ? output_rate : 44100) {}

    // Appends `samples` mixed samples for the frame that just ran (`frame_dt` unscaled
    // seconds; the engine has already advanced its sources by it).
    void mix(const AudioSystem& audio, double frame_dt, std::size_t samples, std::vector<float>& out);

    int rate() const { return rate_; }
    std::size_t voice_count() const { return voices_.size(); }

    // A voice further than this from the engine's playback time is put back in step.
    static constexpr double kResyncSeconds = 0.1;

private:
    struct Voice {
        const AudioSource* source;
        LifeToken life;
        AudioClipPtr clip;
        double pos;  // seconds into the clip of the next sample to mix
        bool loop;
        bool seen;
    };
    void render(const Voice& v, float gain, std::size_t samples, float* out) const;

    int rate_;
    std::vector<Voice> voices_;
};

}  // namespace engine::sdl
