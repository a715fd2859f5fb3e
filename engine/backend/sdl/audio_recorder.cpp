/*
 * Mixes each frame's share of the world's sound and passes it to the file that open() prepared;
 * finish() closes it and reports failure.
 */
#include "engine/backend/sdl/audio_recorder.h"

#include <cmath>

namespace engine::sdl {

std::unique_ptr<AudioRecorder> AudioRecorder::open(const std::string& path, std::string& error, int rate) {
    auto r = std::unique_ptr<AudioRecorder>(new AudioRecorder(rate > 0 ? rate : kRate));
    if (!r->wav_.open(path, r->mixer_.rate(), error)) return nullptr;
    return r;
}

void AudioRecorder::add_frame(const AudioSystem& audio, double frame_dt) {
    if (frame_dt <= 0) return;
    owed_ += frame_dt * mixer_.rate();
    const double whole = std::floor(owed_);
    // The fraction carries over so that sound keeps pace with time: at 44100 Hz, frames of 1/80 s
    // owe 551.25 samples, so three give 551 and the fourth 552.
    owed_ -= whole;
    buf_.clear();
    mixer_.mix(audio, frame_dt, static_cast<std::size_t>(whole), buf_);
    wav_.write(buf_.data(), buf_.size());
}

bool AudioRecorder::finish(std::string& error) { return wav_.close(error); }

}  // namespace engine::sdl
