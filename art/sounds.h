#pragma once
// Every sound of the game, by id: generated on first use and shared after that.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace art {

enum class SoundId {
    CutCryKaipoChe,  // rival cut: the whole rooftop shouts
    CutCryFriends,   // rival cut: a few friends and whistles
    CutCryLapet,     // rival cut: "Lapet! Lapet!"
    CutCryCheer,     // rival cut: a long cheer and claps
    PlayerCut,       // the player's string snaps, the crowd groans
    Click,           // button press
    Alert,           // dialog opens
    Buy,             // cash register
    Coin,            // point / coins collected
    WheelTick,       // fortune-wheel click
    LevelUpShehnai,  // level won
    LevelUpDhol,     // level won, second fanfare
    GameOver,        // level lost
    Clock,           // time running out
    Horn,            // festival toy trumpet
    MenuMusic,       // loop
    GameplayMusic1,  // loop
    GameplayMusic2,  // loop
};
constexpr int kSoundCount = 18;
constexpr int kSoundSampleRate = 22050;

// Out-of-range ids fall back to the nearest valid one.
std::string_view sound_name(SoundId id);
bool is_music(SoundId id);

// Shared, generated once (the first call for an id pays for it).
engine::AudioClipPtr sound(SoundId id);
// A fresh copy, bypassing the cache.
engine::AudioClip make_sound(SoundId id);

// The lists the scenes hand to the game.
std::vector<engine::AudioClipPtr> cut_cries();        // rival-cut cries
std::vector<engine::AudioClipPtr> gameplay_music();   // gameplay tracks
std::vector<engine::AudioClipPtr> level_up_sounds();  // level-complete sounds

}  // namespace art
