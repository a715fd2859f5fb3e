/*
 * Turns the playing sources into one block of samples per call, each source through a voice that
 * keeps its own read position between calls. mix() matches sources to voices, corrects a voice
 * that has drifted too far, lets render() add its samples to the block, then moves the voice on by
 * the block's length.
 */
#include "engine/backend/sdl/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void AudioMixer::render(const Voice& v, float gain, std::size_t samples, float* out) const {
    const AudioClip& c = *v.clip;
    const std::vector<float>& pcm = c.pcm();
    const std::size_t n = pcm.size();
    if (n == 0 || c.sample_rate <= 0) return;
    // Clip samples per output sample: a 22050 Hz clip in a 44100 Hz stream steps by 0.5, so every
    // other output sample is a blend of two neighbours.
    const double step = static_cast<double>(c.sample_rate) / rate_;
    double at = v.pos * c.sample_rate;
    for (std::size_t i = 0; i < samples; ++i, at += step) {
        if (v.loop) {
            at = std::fmod(at, static_cast<double>(n));
        } else if (at >= static_cast<double>(n)) {
            break;
        }
        const auto i0 = static_cast<std::size_t>(at);
        // At the last sample a loop blends into its first, and a one-shot into itself, so the read
        // stays inside the clip.
        const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        const float f = static_cast<float>(at - static_cast<double>(i0));
        out[i] += gain * (pcm[i0] + (pcm[i1] - pcm[i0]) * f);
    }
}

void AudioMixer::mix(const AudioSystem& audio, double frame_dt, std::size_t samples, std::vector<float>& out) {
    const std::size_t base = out.size();
    out.resize(base + samples, 0.0f);
    float* dst = out.data() + base;
    const double span = static_cast<double>(samples) / rate_;
    const float listener = std::clamp(audio.listener_volume, 0.0f, 1.0f);
    for (Voice& v : voices_) v.seen = false;

    for (const AudioSource* s : audio.sources()) {
        // The address alone is not enough: a new source may be allocated where a dead one was, and
        // must not inherit its voice.
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.source == s && v.life && v.life->alive; });
        const float gain = std::clamp(s->volume, 0.0f, 1.0f) * listener;
        if (!s->is_playing() || !s->clip) {
            // A clip that ran out during the frame still owes its last few samples.
            if (it != voices_.end() && !it->loop && it->clip == s->clip && it->clip) {
                const double left = it->clip->length() - it->pos;
                // More left than this means the source was stopped midway, so the rest stays
                // silent.
                if (left > 0 && left <= frame_dt + kResyncSeconds) render(*it, gain, samples, dst);
            }
            if (it != voices_.end()) voices_.erase(it);
            continue;
        }
        const double len = s->clip->length();
        double want = s->playback_time() - frame_dt;  // where this frame's sound began
        if (s->loop && len > 0) {
            want = std::fmod(want, len);
            if (want < 0) want += len;
        } else {
            want = std::max(0.0, want);
        }
        if (it == voices_.end() || it->clip != s->clip) {
            if (it != voices_.end()) voices_.erase(it);
            voices_.push_back({s, s->life_token(), s->clip, want, s->loop, false});
            it = voices_.end() - 1;
        } else {
            double off = std::fabs(want - it->pos);
            // Measures the short way round the loop: in a 2 s clip, 1.98 and 0.03 are 0.05 apart,
            // not 1.95.
            if (s->loop && len > 0) off = std::min(off, len - off);
            // Smaller drift is left alone, since moving the read position breaks the waveform and
            // can be heard as a click.
            if (off > kResyncSeconds) it->pos = want;  // restarted or jumped
            it->loop = s->loop;
        }
        render(*it, gain, samples, dst);
        it->pos += span;
        if (it->loop && len > 0) it->pos = std::fmod(it->pos, len);
        it->seen = true;
    }
    // Sources that went away take their voices with them.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.seen; }),
                  voices_.end());
    // Clamped only after all voices are summed, and only over the block this call appended.
    for (std::size_t i = 0; i < samples; ++i) dst[i] = std::clamp(dst[i], -1.0f, 1.0f);
}

}  // namespace engine::sdl
