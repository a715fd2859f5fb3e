#pragma once
// The bot and the ads. It sits through a full-screen ad as a player does, touching nothing;
// on an end screen it now and then asks for the reward video offered there (skip the level
// after a loss, triple the coins after a win), seeded, and falls back to the plain button when
// no video comes; and it counts the ads the networks put up and the analytics events reported.
#include <cstdint>
#include <string>

#include "engine/core/random.h"

namespace engine {
class World;
}

namespace kite_app {

struct AdCounts {
    int interstitials = 0;  // interstitials and rewarded interstitials, off the screen again
    int rewarded = 0;       // rewarded videos, off the screen again
    long long events = 0;   // analytics events reported in the run
};

class AdWatch {
public:
    explicit AdWatch(std::uint64_t seed);

    // A full-screen ad is up: the game underneath is not the player's to touch.
    static bool ad_up(engine::World& w);

    // The button to press on an end screen that offers `video` beside `plain`; null while the
    // asked-for video is still on its way. Call `screen_gone` once the screen has gone.
    const char* choose(engine::World& w, const char* video, const char* plain);
    void screen_gone() { decided_ = false; }

    void after_frame(engine::World& w);
    const AdCounts& counts() const { return counts_; }
    // " interstitials=N rewarded=N events=N"
    std::string summary_part() const;

    // Share of end screens on which the video is asked for.
    static constexpr float kVideoShare = 0.4f;
    // Unscaled seconds with no ad on screen after asking before the plain button is pressed.
    static constexpr double kGiveUpSeconds = 4.0;

private:
    engine::Random rng_;
    AdCounts counts_;
    bool decided_ = false;
    bool want_video_ = false;
    bool asked_ = false;
    double quiet_since_ = -1;  // unscaled time since when no ad has been on screen
};

}  // namespace kite_app
