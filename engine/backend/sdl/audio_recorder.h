#pragma once
// Records what the mixer plays, frame by frame, to a WAV file: the same sources, gains and
// listener volume a window sends to its device, without needing one.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/backend/sdl/audio_mixer.h"
#include "engine/backend/sdl/wav_writer.h"

namespace engine::sdl {

class AudioRecorder {
public:
    static constexpr int kRate = 44100;

    // Null, with a reason, when the file cannot be made.
    static std::unique_ptr<AudioRecorder> open(const std::string& path, std::string& error, int rate = kRate);

    // After each frame: mixes exactly that frame's share of samples (fractions carry over).
    void add_frame(const AudioSystem& audio, double frame_dt);
    bool finish(std::string& error);

    double seconds() const { return static_cast<double>(wav_.samples_written()) / mixer_.rate(); }
    std::uint64_t clipped() const { return wav_.clipped(); }

private:
    explicit AudioRecorder(int rate) : mixer_(rate) {}
    AudioMixer mixer_;
    WavWriter wav_;
    double owed_ = 0;  // samples due but not yet mixed
    std::vector<float> buf_;
};

}  // namespace engine::sdl
