/*
 * Keeps a list of attached sources for each world and moves their playback clocks on once a frame.
 * A source joins the list in attached() and leaves it in detached(); play() and stop() only set
 * its state, which advance() then works from. The list holds raw pointers, so a source must leave
 * it before it is destroyed.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

namespace {
// Sources play on in unscaled time, after the frame's work (phase 8).
struct AudioSlot final : Subsystem {
    AudioSystem audio;
    void frame(FramePhase phase, World&, double dt) override {
        if (phase == FramePhase::Audio) audio.advance(dt);
    }
};
}  // namespace

AudioSystem& World::audio() { return subsystem<AudioSlot>(SubsystemSlot::Audio).audio; }

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    time_ = 0;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::attached() { world().audio().add(this); }
void AudioSource::detached() { world().audio().remove(this); }

void AudioSystem::remove(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::advance(double dt) {
    for (AudioSource* s : sources_) {
        if (!s->playing_) continue;
        // Ending here keeps time_ where it was, unlike stop() or running out.
        if (!s->clip || !s->game_object().active_in_hierarchy()) {
            s->playing_ = false;
            continue;
        }
        const double len = s->clip->length();
        s->time_ += dt;
        if (s->time_ >= len) {
            // Subtracting whole lengths keeps the overshoot: a 2 s loop at 1.9 s with a dt of 0.3
            // goes on from 0.2 s. An empty clip must not get here, as the subtraction would never
            // end.
            if (s->loop && len > 0) {
                while (s->time_ >= len) s->time_ -= len;
            } else {
                s->playing_ = false;
                s->time_ = 0;
            }
        }
    }
}

int AudioSystem::playing_count() const {
    int n = 0;
    for (AudioSource* s : sources_) n += s->playing_ ? 1 : 0;
    return n;
}

}  // namespace engine
