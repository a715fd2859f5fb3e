/*
 * Decides which end-screen button the bot presses and gathers ad and event totals for the summary.
 * choose draws its answer once and keeps it until screen_gone, so it can be called frame after
 * frame. after_frame has to run each frame too: while an ad shows it moves quiet_since_ forward,
 * and choose measures its wait from that mark.
 */
#include "app/autoplay_ads.h"

#include "engine/core/world.h"
#include "sdk/analytics/analytics.h"
#include "sdk/platform.h"

namespace kite_app {

AdWatch::AdWatch(std::uint64_t seed) : rng_(seed ^ 0x616473ull) {}

bool AdWatch::ad_up(engine::World& w) { return sdk::sim_network(w).showing(); }

const char* AdWatch::choose(engine::World& w, const char* video, const char* plain) {
    if (!decided_) {
        decided_ = true;
        want_video_ = rng_.value() < kVideoShare;
        asked_ = false;
    }
    if (!want_video_) return plain;
    if (!asked_) {
        asked_ = true;
        // With the video asked for at 10 s and an ad up from 12 s to 40 s, the wait runs out at
        // about 44 s.
        quiet_since_ = w.unscaled_time();
        return video;
    }
    // The video's reward takes the screen away; until then, wait while an ad is coming or up.
    if (w.unscaled_time() - quiet_since_ < kGiveUpSeconds) return nullptr;
    want_video_ = false;  // none came, or it was left before its end
    return plain;
}

void AdWatch::after_frame(engine::World& w) {
    const sdk::sim::SimNetwork& net = sdk::sim_network(w);
    if (net.showing()) quiet_since_ = w.unscaled_time();
    using sdk::sim::Format;
    counts_.interstitials = net.shows_ended(Format::Interstitial) + net.shows_ended(Format::RewardedInterstitial);
    counts_.rewarded = net.shows_ended(Format::Rewarded);
    counts_.events = sdk::analytics::analytics(w).events_reported();
}

std::string AdWatch::summary_part() const {
    return " interstitials=" + std::to_string(counts_.interstitials) + " rewarded=" + std::to_string(counts_.rewarded) +
           " events=" + std::to_string(counts_.events);
}

}  // namespace kite_app
