#pragma once
// A sound as mono float PCM. Length in seconds follows from the samples and the rate; a clip
// may also be made on first use, with its length known before its samples are, so that a run
// that never mixes sound never makes any.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;  // mono, -1..1; empty in a clip made on first use

    AudioClip() = default;
    // `frames` is the number of samples `make` will return.
    AudioClip(std::string clip_name, int rate, std::size_t frames, std::function<std::vector<float>()> make)
        : name(std::move(clip_name)), sample_rate(rate), later_(std::make_shared<Later>()) {
        later_->frames = frames;
        later_->make = std::move(make);
    }

    std::size_t frame_count() const { return later_ ? later_->frames : samples.size(); }
    double length() const { return sample_rate > 0 ? static_cast<double>(frame_count()) / sample_rate : 0.0; }

    // The samples to play, made now if they were left for first use.
    const std::vector<float>& pcm() const {
        if (!later_) return samples;
        Later& l = *later_;
        std::call_once(l.once, [&l] {
            l.made = l.make();
            l.made.resize(l.frames, 0.0f);  // the length told up front is the length played
        });
        return l.made;
    }

private:
    struct Later {
        std::size_t frames = 0;
        std::function<std::vector<float>()> make;
        std::once_flag once;
        std::vector<float> made;
    };
    std::shared_ptr<Later> later_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
