// The mixer follows the engine's playing state: volumes, the listener, stops, restarts, loops.
#include <gtest/gtest.h>

#include "engine/backend/sdl/audio_mixer.h"
#include "engine/core/world.h"

using namespace engine;
using engine::sdl::AudioMixer;

namespace {

AudioClipPtr clip(float level, int rate, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->sample_rate = rate;
    c->samples.assign(static_cast<std::size_t>(rate * seconds), level);
    return c;
}

// A ramp: sample i holds i / count, to tell where in the clip the mixer reads.
AudioClipPtr ramp(int rate, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->sample_rate = rate;
    const auto n = static_cast<std::size_t>(rate * seconds);
    for (std::size_t i = 0; i < n; ++i) c->samples.push_back(static_cast<float>(i) / static_cast<float>(n));
    return c;
}

class MixerTest : public ::testing::Test {
protected:
    World w;
    AudioMixer mixer{44100};
    std::vector<float> out;

    AudioSource* source(AudioClipPtr c, float volume) {
        auto* s = w.create("Sound")->add_component<AudioSource>();
        s->clip = std::move(c);
        s->volume = volume;
        return s;
    }
    // One frame: the engine advances its sources, then the mixer plays that frame.
    void frame(double dt = 1.0 / 60) {
        w.step(dt);
        out.clear();
        mixer.mix(w.audio(), dt, static_cast<std::size_t>(dt * 44100), out);
    }
};

}  // namespace

TEST_F(MixerTest, VolumesAndTheListenerScaleEachSourceAndSourcesAdd) {
    w.step();
    AudioSource* a = source(clip(0.5f, 22050, 2.0), 0.5f);
    AudioSource* b = source(clip(0.25f, 22050, 2.0), 1.0f);
    w.audio().listener_volume = 0.8f;
    a->play();
    frame();
    ASSERT_FALSE(out.empty());
    EXPECT_NEAR(out[10], 0.5f * 0.5f * 0.8f, 1e-4f);
    b->play();
    frame();
    EXPECT_NEAR(out[10], (0.5f * 0.5f + 0.25f) * 0.8f, 1e-4f);
    EXPECT_EQ(mixer.voice_count(), 2u);
}

TEST_F(MixerTest, StoppedOrGoneSourcesFallSilent) {
    w.step();
    AudioSource* a = source(clip(0.5f, 44100, 2.0), 1.0f);
    a->play();
    frame();
    EXPECT_GT(out[5], 0.4f);
    a->stop();
    frame();
    EXPECT_EQ(out[5], 0.0f);
    EXPECT_EQ(mixer.voice_count(), 0u);
    a->play();
    frame();
    w.destroy(&a->game_object());
    frame();
    EXPECT_EQ(out[5], 0.0f);
}

TEST_F(MixerTest, PlaysThroughTheClipAndFollowsARestart) {
    w.step();
    AudioSource* a = source(ramp(22050, 1.0), 1.0f);
    a->play();
    frame();
    const float first = out.front();
    EXPECT_NEAR(first, 0.0f, 1e-3f);  // from the start of the clip
    for (int i = 0; i < 29; ++i) frame();
    EXPECT_NEAR(out.front(), 29.0f / 60.0f, 0.01f);  // half a second in
    a->play();                                       // started again: the mixer goes back with it
    frame();
    EXPECT_NEAR(out.front(), 0.0f, 0.01f);
}

TEST_F(MixerTest, AClipThatEndsMidFrameStillPlaysItsTailAndLoopsWrap) {
    w.step();
    AudioSource* once = source(clip(0.5f, 44100, 0.025), 1.0f);  // a frame and a half long
    once->play();
    frame();
    frame();  // the engine stops it during this frame
    EXPECT_FALSE(once->is_playing());
    EXPECT_GT(out[10], 0.4f);  // its last samples
    EXPECT_EQ(out.back(), 0.0f);
    frame();
    EXPECT_EQ(out[10], 0.0f);

    AudioSource* loop = source(ramp(44100, 0.02), 1.0f);
    loop->loop = true;
    loop->play();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(loop->is_playing());
    float lo = 1, hi = 0;
    for (float v : out) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_LT(lo, 0.1f);  // wrapped round to the start within the frame
    EXPECT_GT(hi, 0.9f);
}
