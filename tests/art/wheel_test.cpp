// The wheel's art: sectors counted counter-clockwise from the top, every prize drawn in its
// sector's colour, and the spin's clicks racing in the middle and slowing to the stop.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "art/sounds.h"
#include "art/wheel.h"

namespace {

TEST(WheelArt, SectorOfAnAngleCountsCounterClockwiseFromTheTop) {
    struct Case {
        float degrees;
        int sector;
    };
    for (const Case& c : {Case{0, 0}, Case{22.4f, 0}, Case{22.6f, 1}, Case{45, 1}, Case{90, 2}, Case{180, 4},
                          Case{337.4f, 7}, Case{337.6f, 0}, Case{-45, 7}, Case{-22.4f, 0}, Case{720 + 90, 2}})
        EXPECT_EQ(art::wheel_sector_at(c.degrees), c.sector) << c.degrees;
}

TEST(WheelArt, EachSectorIsPaintedInItsColour) {
    const std::vector<int> prizes{50, 100, 200, 30, 150, 40, 20, 10};
    const engine::Image img = art::fortune_wheel(prizes, 256);
    const auto colors = art::wheel_sector_colors();
    const float c = 128, r = 128 * 0.84f;  // between the digits and the rim
    for (int k = 0; k < art::kWheelSectors; ++k) {
        const float a = static_cast<float>(k) * 45.0f * 3.14159265f / 180.0f;
        const engine::Rgba8 px = img.at(static_cast<int>(c - std::sin(a) * r), static_cast<int>(c - std::cos(a) * r));
        const engine::Rgba8 want = art::to_rgba8(colors[static_cast<std::size_t>(k)]);
        EXPECT_LT(std::abs(px.r - want.r) + std::abs(px.g - want.g) + std::abs(px.b - want.b), 60) << k;
    }
    EXPECT_EQ(img.at(0, 0).a, 0) << "the corners are see-through";
}

TEST(WheelArt, SpinClicksRaceThenSlowToTheStop) {
    EXPECT_GE(art::wheel_spin_sound(art::make_sound(art::SoundId::WheelTick), 10.0f, 7222.5f).length(), 10.0);
    // With a one-sample click each tick is one sample, so the ticks can be counted.
    engine::AudioClip click;
    click.sample_rate = 22050;
    click.samples = {1.0f};
    const engine::AudioClip spin = art::wheel_spin_sound(click, 10.0f, 7222.5f);
    std::vector<double> onsets;
    for (std::size_t i = 0; i < spin.samples.size(); ++i)
        if (spin.samples[i] > 0) onsets.push_back(static_cast<double>(i) / spin.sample_rate);
    EXPECT_EQ(onsets.size(), 160u) << "one a sector border: 7222.5 degrees pass 160 of them";
    auto in = [&](double a, double b) {
        int n = 0;
        for (double t : onsets) n += t >= a && t < b ? 1 : 0;
        return n;
    };
    EXPECT_GT(in(4, 6), 3 * in(0, 2)) << "fast in the middle";
    EXPECT_GT(in(4, 6), 3 * in(8, 10)) << "slow at the stop";
    EXPECT_GE(in(8, 10), 1);
}

TEST(WheelArt, SpinSoundMadeOnFirstPlayIsTheSameSound) {
    // The game's own tick, shared and itself made on first use, against a fresh one made now.
    const engine::AudioClip now = art::wheel_spin_sound(art::make_sound(art::SoundId::WheelTick), 10.0f, 7222.5f);
    const engine::AudioClipPtr later =
        art::wheel_spin_sound_on_first_use(art::sound(art::SoundId::WheelTick), 10.0f, 7222.5f);
    EXPECT_EQ(later->name, now.name);
    EXPECT_EQ(later->sample_rate, now.sample_rate);
    EXPECT_EQ(later->frame_count(), now.samples.size()) << "the length is known before the samples";
    EXPECT_EQ(later->pcm(), now.samples);
}

TEST(WheelArt, SpinSoundMakesNothingUntilPlayed) {
    int ticks_made = 0;
    auto tick = std::make_shared<const engine::AudioClip>("Tick", 22050, 3, [&ticks_made] {
        ++ticks_made;
        return std::vector<float>{0.5f, 1.0f, 0.25f};
    });
    const engine::AudioClipPtr spin = art::wheel_spin_sound_on_first_use(tick, 2.0f, 400.0f);
    EXPECT_EQ(ticks_made, 0);
    EXPECT_EQ(spin->frame_count(), 2u * 22050u + 3u);
    const std::vector<float>& pcm = spin->pcm();
    EXPECT_EQ(ticks_made, 1);
    EXPECT_EQ(pcm.size(), spin->frame_count());
    // 400 degrees pass the borders at 22.5 + 45 k: nine clicks of three samples each.
    int loud = 0;
    for (float v : pcm) loud += v > 0 ? 1 : 0;
    EXPECT_EQ(loud, 27);
    spin->pcm();
    EXPECT_EQ(ticks_made, 1) << "made once";
}

}  // namespace
