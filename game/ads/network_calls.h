#pragma once
// What the network managers ask of the facade, the AdMob manager and the analytics reporter.
// Each call is made only when the other side's `instance` is live, and skipped silently
// otherwise, so a manager works in a run that lacks any of them.
#include <utility>

#include "engine/core/ref.h"

namespace engine {
class World;
}

namespace network_calls {

void ads_coming_notice();            // the facade's ads-coming notice, at the start of each wait
void interstitial_shown(int code);   // the facade's show report (code 1..8)
void rewarded_earned();              // the facade's success report: the reward of the stored code
void banner_backdrop();              // the facade's strip behind a banner
void fail_count(int val);            // the reporter's end-of-chain count
void admob_reward_close();           // the next return to the app brings no app-open ad
void admob_rewarded_interstitial();  // last link of the interstitial chain

// The device reports network reachability.
bool online(engine::World& world);

// A network callback handler that reaches the manager only while it lives: an SDK keeps its
// handlers for good, and a late answer must not find a manager that is gone.
template <class M, class F>
auto weak(M* self, F f) {
    return [ref = engine::Ref<M>(self), f](auto&&... args) {
        if (M* m = ref.get()) f(*m, std::forward<decltype(args)>(args)...);
    };
}

// The first show of a rewarded video earns the game's reward once, however many times the
// network repeats the callback that reports it.
class RewardOnce {
public:
    void shown() { open_ = true; }
    bool take() { return std::exchange(open_, false); }
    bool open() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace network_calls
