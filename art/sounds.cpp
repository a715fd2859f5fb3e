/*
 * Ties each sound id to a name, a length and a generator, and keeps one shared clip per id.
 * sound() looks in the cache under a lock and, on a miss, stores a clip that is given its length
 * and a callback to samples_for rather than finished samples. make_sound() runs samples_for at
 * once and leaves the cache alone. The tables are indexed by the number of the id, so their order
 * must match the enum.
 */
#include "art/sounds.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "art/cries.h"
#include "art/dsp.h"
#include "art/jingles.h"
#include "art/music.h"
#include "art/sfx.h"

namespace art {

// The generators work at kAudioRate while clips are labelled with kSoundSampleRate; if the two
// differed, sounds would play at the wrong speed and pitch.
static_assert(kSoundSampleRate == kAudioRate);

namespace {

// One entry per SoundId, in enum order. A missing entry would still compile and leave an empty
// name at the end.
constexpr std::array<std::string_view, kSoundCount> kNames = {
    "cut_cry_kaipo_che",
    "cut_cry_friends",
    "cut_cry_lapet",
    "cut_cry_cheer",
    "player_cut",
    "button_click",
    "dialog_alert",
    "buy_register",
    "coin",
    "wheel_tick",
    "level_up_shehnai",
    "level_up_dhol",
    "game_over",
    "clock_alert",
    "pipudi_horn",
    "music_menu_garba",
    "music_play_shehnai_dhol",
    "music_play_tumbi_bhangra",
};

// Makes an id fit to index the tables: 25 becomes 17, the last sound, and -1 becomes 0.
SoundId clamp_id(SoundId id) { return static_cast<SoundId>(std::clamp(static_cast<int>(id), 0, kSoundCount - 1)); }

// Expects a clamped id. The empty result after the switch is reached only by a value that matches
// no case.
std::vector<float> samples_for(SoundId id) {
    switch (id) {
        case SoundId::CutCryKaipoChe: return cut_cry_samples(0);
        case SoundId::CutCryFriends: return cut_cry_samples(1);
        case SoundId::CutCryLapet: return cut_cry_samples(2);
        case SoundId::CutCryCheer: return cut_cry_samples(3);
        case SoundId::PlayerCut: return player_cut_samples();
        case SoundId::Click: return click_samples();
        case SoundId::Alert: return alert_samples();
        case SoundId::Buy: return buy_samples();
        case SoundId::Coin: return coin_samples();
        case SoundId::WheelTick: return wheel_tick_samples();
        case SoundId::LevelUpShehnai: return level_up_samples(0);
        case SoundId::LevelUpDhol: return level_up_samples(1);
        case SoundId::GameOver: return game_over_samples();
        case SoundId::Clock: return clock_samples();
        case SoundId::Horn: return horn_samples();
        case SoundId::MenuMusic: return music_loop_samples(kMenuMusicLoop);
        case SoundId::GameplayMusic1: return music_loop_samples(kGameplayMusicLoop1);
        case SoundId::GameplayMusic2: return music_loop_samples(kGameplayMusicLoop2);
    }
    return {};
}

// Samples in each sound, so that its length is known before it is made (a test holds each to
// what its maker returns).
constexpr std::array<std::size_t, kSoundCount> kFrames = {
    31972,  26460,  28664,  29767, 33075,  // the four cut cries, the player's cut
    1323,   12127,  17640,  7938,  661,    // click, alert, register, coin, wheel tick
    50715,  46304,  57329,  22050, 19845,  // the two fanfares, game over, clock, horn
    268800, 252000, 288000,                // menu music, the two gameplay loops
};

// The mutex guards the clips array; a null slot means that nobody has asked for that sound yet.
struct Cache {
    std::mutex lock;
    std::array<engine::AudioClipPtr, kSoundCount> clips;
};

// A local static is created on first use, and the language makes that safe even when several
// threads arrive together.
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::string_view sound_name(SoundId id) { return kNames[static_cast<std::size_t>(clamp_id(id))]; }

// Because of the clamp, an id past the end counts as the last gameplay loop and gives true.
bool is_music(SoundId id) {
    const SoundId c = clamp_id(id);
    return c == SoundId::MenuMusic || c == SoundId::GameplayMusic1 || c == SoundId::GameplayMusic2;
}

engine::AudioClip make_sound(SoundId id) {
    id = clamp_id(id);
    engine::AudioClip clip;
    clip.name = std::string(sound_name(id));
    clip.sample_rate = kSoundSampleRate;
    clip.samples = samples_for(id);
    return clip;
}

engine::AudioClipPtr sound(SoundId id) {
    id = clamp_id(id);
    Cache& c = cache();
    // Held from the check to the store, so that two threads asking for the same sound get the same
    // clip. The mutex is not recursive: calling sound() again under it would deadlock.
    const std::lock_guard<std::mutex> guard(c.lock);
    engine::AudioClipPtr& slot = c.clips[static_cast<std::size_t>(id)];
    if (!slot)
        slot = std::make_shared<const engine::AudioClip>(std::string(sound_name(id)), kSoundSampleRate,
                                                         kFrames[static_cast<std::size_t>(id)],
                                                         [id] { return samples_for(id); });
    return slot;
}

// Goes through sound(), so the list shares its clips with direct calls.
std::vector<engine::AudioClipPtr> cut_cries() {
    return {sound(SoundId::CutCryKaipoChe), sound(SoundId::CutCryFriends), sound(SoundId::CutCryLapet),
            sound(SoundId::CutCryCheer)};
}

std::vector<engine::AudioClipPtr> gameplay_music() {
    return {sound(SoundId::GameplayMusic1), sound(SoundId::GameplayMusic2)};
}

std::vector<engine::AudioClipPtr> level_up_sounds() {
    return {sound(SoundId::LevelUpShehnai), sound(SoundId::LevelUpDhol)};
}

}  // namespace art
