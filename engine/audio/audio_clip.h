#pragma once
// A sound as mono float PCM. Length in seconds follows from the samples and the rate.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;  // mono, -1..1

    double length() const {
        return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
