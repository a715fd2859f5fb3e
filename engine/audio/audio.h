#pragma once
// Audio sources and the listener. Playing state advances with unscaled time in every run, so
// headless tests see exactly what a player would hear; a backend mixes what is playing.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool play_on_awake = false;

    void play();
    void stop();
    bool is_playing() const { return playing_; }
    double playback_time() const { return time_; }  // seconds into the clip

    void awake() override {
        if (play_on_awake) play();
    }
    void on_disable() override { stop(); }

private:
    friend class AudioSystem;
    void attached() override;
    void detached() override;
    bool playing_ = false;
    double time_ = 0;
};

class AudioSystem {
public:
    float listener_volume = 1.0f;  // the global listener volume, 0..1

    void add(AudioSource* s) { sources_.push_back(s); }
    void remove(AudioSource* s);
    // Advances playing sources; a clip that is not looping stops at its end.
    void advance(double unscaled_dt);
    const std::vector<AudioSource*>& sources() const { return sources_; }
    int playing_count() const;

private:
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
