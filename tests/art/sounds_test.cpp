/*
 * Listens to the generated sounds by measuring their samples: peak, loudness, first and last
 * values, length and the step at a loop point. Two routes are compared throughout. One returns a
 * shared clip that stays the same object for an id, and the other makes a fresh clip each time, so
 * the shared samples can be checked against new ones. One-shots must fade to silence, while music
 * must instead run smoothly from its last sample into its first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/sounds.h"

namespace {

using art::SoundId;

// Casting the index relies on the ids running from 0 to kSoundCount - 1 without gaps.
std::vector<SoundId> all_ids() {
    std::vector<SoundId> ids;
    for (int i = 0; i < art::kSoundCount; ++i) ids.push_back(static_cast<SoundId>(i));
    return ids;
}

// Root mean square, summed in double to keep precision over long clips. Samples 0.3 and -0.4 give
// sqrt(0.25 / 2), about 0.354. An empty clip counts as silent rather than dividing by zero.
double rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(Sounds, EveryClipIsAudibleMonoAndNeverClips) {
    for (SoundId id : all_ids()) {
        const engine::AudioClipPtr clip = art::sound(id);
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip->sample_rate, 22050);
        EXPECT_GT(clip->length(), 0.0);
        float peak = 0.0f;
        for (float v : clip->pcm()) {
            // This has to come before the peak is updated: std::max(peak, NaN) keeps the old peak,
            // so a NaN would otherwise go unnoticed.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_LE(peak, 1.0f);
        // A peak alone could come from one stray spike, so the RMS check below also asks for sound
        // over the clip as a whole.
        EXPECT_GT(peak, 0.3f);
        EXPECT_GT(rms(clip->pcm()), 0.02) << "nearly silent";
    }
}

TEST(Sounds, OneShotsEndInSilence) {
    for (SoundId id : all_ids()) {
        // Music is skipped because it repeats and need not end near zero. Its loop point has its
        // own test.
        if (art::is_music(id)) continue;
        const engine::AudioClipPtr clip = art::sound(id);
        EXPECT_LT(std::abs(clip->pcm().back()), 1e-3f) << clip->name << " stops with a click";
        EXPECT_LT(std::abs(clip->pcm().front()), 0.05f) << clip->name << " starts with a click";
    }
}

TEST(Sounds, NamesAreUniqueAndMatchTheClips) {
    std::set<std::string> names;
    for (SoundId id : all_ids()) {
        const std::string name(art::sound_name(id));
        EXPECT_FALSE(name.empty());
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
        EXPECT_EQ(art::sound(id)->name, name);
    }
}

TEST(Sounds, GeneratedOnceSharedAfter) {
    const engine::AudioClipPtr a = art::sound(SoundId::Coin);
    const engine::AudioClipPtr b = art::sound(SoundId::Coin);
    // The pointers are compared, not the samples: both calls must hand out the same object.
    EXPECT_EQ(a.get(), b.get());
}

TEST(Sounds, SameIdGivesSameSamplesEveryTime) {
    for (SoundId id : {SoundId::CutCryKaipoChe, SoundId::PlayerCut, SoundId::Buy, SoundId::GameplayMusic2}) {
        const engine::AudioClip fresh = art::make_sound(id);
        // Samples must match exactly, without tolerance, so generation may not depend on which
        // sounds were made before.
        EXPECT_EQ(fresh.samples, art::sound(id)->pcm()) << fresh.name;
    }
}

TEST(Sounds, LengthIsKnownBeforeTheSamplesAndMatchesThem) {
    // A one-shot's object lives as long as its clip: the length asked up front must be the
    // length of what is made when it first plays.
    for (SoundId id : all_ids()) {
        const engine::AudioClip fresh = art::make_sound(id);
        const engine::AudioClipPtr shared = art::sound(id);
        // Frame count and length are asked of the shared clip before pcm() is called, so here they
        // do not depend on that call having produced the samples.
        EXPECT_EQ(shared->frame_count(), fresh.samples.size()) << fresh.name;
        EXPECT_DOUBLE_EQ(shared->length(), fresh.length()) << fresh.name;
        EXPECT_EQ(shared->pcm().size(), fresh.samples.size()) << fresh.name;
    }
}

TEST(Sounds, OutOfRangeIdFallsBackToNearest) {
    // Ids are clamped at both ends, which makes CutCryKaipoChe the first id and GameplayMusic2 the
    // last. A sound added after the last one changes what is expected here.
    EXPECT_EQ(art::sound(static_cast<SoundId>(-4)).get(), art::sound(SoundId::CutCryKaipoChe).get());
    EXPECT_EQ(art::sound(static_cast<SoundId>(art::kSoundCount + 3)).get(), art::sound(SoundId::GameplayMusic2).get());
    EXPECT_EQ(art::sound_name(static_cast<SoundId>(1000)), art::sound_name(SoundId::GameplayMusic2));
}

TEST(CutCries, SeveralDifferentCriesEachShort) {
    const auto cries = art::cut_cries();
    ASSERT_GE(cries.size(), 3u);
    for (std::size_t i = 0; i < cries.size(); ++i) {
        // The level-end sequence waits two seconds; the last cut's cry must be over by then
        // or it would swallow the fanfare.
        EXPECT_LT(cries[i]->length(), 2.0) << cries[i]->name;
        EXPECT_GT(cries[i]->length(), 0.5) << cries[i]->name;
        for (std::size_t j = i + 1; j < cries.size(); ++j) {
            const auto& a = cries[i]->pcm();
            const auto& b = cries[j]->pcm();
            double diff = 0.0;
            // The cries may differ in length, so only their common part is compared. The summed
            // difference is then averaged per sample, which keeps the 0.05 limit independent of
            // length.
            const std::size_t n = std::min(a.size(), b.size());
            for (std::size_t k = 0; k < n; ++k) diff += std::abs(a[k] - b[k]);
            EXPECT_GT(diff / static_cast<double>(n), 0.05) << cries[i]->name << " vs " << cries[j]->name;
        }
    }
}

TEST(UiSounds, TapSoundsAreShortEnoughForQuickTaps) {
    // A one-shot is dropped while another plays, so a click longer than a tap would eat the next.
    EXPECT_LE(art::sound(SoundId::Click)->length(), 0.1);
    EXPECT_LE(art::sound(SoundId::WheelTick)->length(), 0.05);
}

TEST(SoundLists, HoldTheRightClips) {
    const auto music = art::gameplay_music();
    ASSERT_GE(music.size(), 2u);
    // The raw pointer serves only as an identity to compare with and is never dereferenced.
    const engine::AudioClip* menu = art::sound(SoundId::MenuMusic).get();
    for (const auto& m : music) {
        EXPECT_GE(m->length(), 8.0) << m->name << " is not a music loop";
        EXPECT_NE(m.get(), menu) << "the menu loop is not gameplay music";
    }
    EXPECT_NE(music[0].get(), music[1].get());
    for (const auto& c : art::cut_cries()) EXPECT_NE(c.get(), art::sound(SoundId::PlayerCut).get());
    const auto ups = art::level_up_sounds();
    ASSERT_GE(ups.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test: the result is 0
    // for a name beginning with level_up.
    for (const auto& u : ups) EXPECT_EQ(u->name.rfind("level_up", 0), 0u) << u->name;
}

class MusicLoops : public ::testing::TestWithParam<SoundId> {};

TEST_P(MusicLoops, LengthInRangeAndSeamlessAtTheLoopPoint) {
    const engine::AudioClipPtr clip = art::sound(GetParam());
    SCOPED_TRACE(clip->name);
    EXPECT_TRUE(art::is_music(GetParam()));
    EXPECT_GE(clip->length(), 8.0);
    EXPECT_LE(clip->length(), 16.0);
    const std::vector<float>& s = clip->pcm();
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    // Finds the 99th percentile without a full sort. An 8 second clip at 22050 Hz has 176399
    // steps, so the element at index 174635 is put in its sorted place.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
    const float p99 = steps[steps.size() * 99 / 100];
    const float seam = std::abs(s.front() - s.back());
    // Looping, the last sample runs into the first: that step must look like any other.
    EXPECT_LE(seam, p99);
    // The fixed limit backs up the relative one: in a clip full of large steps, p99 alone could
    // excuse an audible jump.
    EXPECT_LT(seam, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(All, MusicLoops,
                         ::testing::Values(SoundId::MenuMusic, SoundId::GameplayMusic1, SoundId::GameplayMusic2),
                         [](const ::testing::TestParamInfo<SoundId>& p) {
                             // The sound's name becomes part of the test's name, so it has to be
                             // unique and made only of letters, digits and underscores.
                             return std::string(art::sound_name(p.param));
                         });

}  // namespace
