#pragma once
// A headless world with the facade, the AdMob manager, the reporter and the four other network
// managers, any of which a test can leave out, on the simulated networks. What the game
// reported is read from the analytics outbox; what reached the screen from the network core.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/admob/ad_googleads_manager.h"
#include "game/ads/aio_ads_manager.h"
#include "game/ads/applovin/ads_applovin_manager.h"
#include "game/ads/audience_network/ad_fbads_manager.h"
#include "game/ads/ironsource/ad_ironsourceads_manager.h"
#include "game/ads/zelvo/ad_zelvoads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/state/prefs_keys.h"
#include "sdk/analytics/analytics.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/audience_network/audience_network.h"
#include "sdk/ironsource/ironsource.h"
#include "sdk/platform.h"
#include "sdk/zelvo/zelvo_ads.h"

namespace ads_networks_test {

using sdk::sim::Format;
using Pair = std::pair<std::string, std::string>;

inline constexpr const char* kAppLovin = sdk::max::kNetwork;
inline constexpr const char* kIronSource = sdk::ironsource::kNetwork;
inline constexpr const char* kZelvo = sdk::zelvo::kNetwork;
inline constexpr const char* kFacebook = sdk::audience_network::kNetwork;
inline constexpr const char* kAdMob = "AdMob";

// Which managers a world has.
struct Managers {
    bool admob = true;
    bool applovin = true;
    bool fb = true;
    bool zelvo = true;
    bool ironsource = true;
    bool facade = true;
    bool reporter = true;
};

// A full-screen ad that reached the screen.
struct Shown {
    std::string network;
    Format format;
    bool operator==(const Shown&) const = default;
};

struct NetWorld {
    engine::World w;
    AIO_Ads_Manager* facade = nullptr;
    AD_GoogleAds_Manager* admob = nullptr;
    GameAnalytics_INIT_Script* reporter = nullptr;
    ADS_AppLovin_Manager* max = nullptr;
    AD_FBAds_Manager* fb = nullptr;
    AD_ZelvoAds_Manager* zelvo = nullptr;
    AD_IronSourceAds_Manager* is = nullptr;
    std::vector<Shown> shows;  // in the order they came up, while run() watched
    bool was_showing_ = false;

    // `setup` sets the networks before the managers' first frame asks them anything.
    template <class F>
    NetWorld(Managers m, F setup) {
        w.register_scene("A", 0, [](engine::World&) {});
        w.register_scene("B", 1, [](engine::World&) {});
        w.load_scene_now("A");
        setup(net());
        w.begin_build();
        if (m.facade) facade = w.create("AIO")->add_component<AIO_Ads_Manager>();
        if (m.admob) admob = w.create("ADMOB")->add_component<AD_GoogleAds_Manager>();
        if (m.reporter) reporter = w.create("GA")->add_component<GameAnalytics_INIT_Script>();
        if (m.applovin) {
            max = w.create("MAX")->add_component<ADS_AppLovin_Manager>();
            max->MaxSdkKey = "key";
            max->RewardedInterstitialAdUnitId = "max-rwd-inter";
            max->RewardedAdUnitId = "max-rwd";
            max->InterstitialAdUnitId_Last_Extra = "max-inter";
            max->BannerAdUnitId = "max-banner";
            max->MRecAdUnitId = "max-mrec";
        }
        if (m.fb) {
            fb = w.create("FB")->add_component<AD_FBAds_Manager>();
            fb->Bannerid = "fb-banner";
            fb->Interstitialid = "fb-inter";
            fb->Rewardvideoid = "fb-rwd";
        }
        if (m.zelvo) {
            zelvo = w.create("ZELVO")->add_component<AD_ZelvoAds_Manager>();
            zelvo->ZelvoAds_gameId = "game";
        }
        if (m.ironsource) {
            is = w.create("IS")->add_component<AD_IronSourceAds_Manager>();
            is->appKey = "app";
        }
        w.end_build();
    }
    explicit NetWorld(Managers m = {}) : NetWorld(m, [](sdk::sim::SimNetwork&) {}) {}

    sdk::sim::SimNetwork& net() { return sdk::sim_network(w); }
    sdk::sim::NetworkConfig& config(const char* network) { return net().config(network); }
    engine::Prefs& prefs() { return w.prefs(); }
    engine::TestDevice& device() { return w.test_device(); }
    const engine::Log& log() { return w.log(); }
    int rewards() { return prefs().get_int(keys::REWARD_VALUE); }
    int loads(const char* network, Format f) { return net().loads_requested(network, f); }

    // Frame by frame, noting each full-screen ad as it comes up (also one a call put up
    // before the run).
    void run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        note_show();
        for (int i = 0; i < frames; ++i) {
            w.step();
            note_show();
        }
    }
    void note_show() {
        const bool now = net().showing();
        if (now && !was_showing_) {
            auto s = net().current_show();
            shows.push_back({s->network, s->format});
        }
        was_showing_ = now;
    }
    std::optional<Shown> first_show() const {
        if (shows.empty()) return std::nullopt;
        return shows.front();
    }

    std::vector<Pair> ad_events() {
        std::vector<Pair> out;
        for (auto& e : sdk::analytics::analytics(w).outbox().events())
            if (e.kind == sdk::analytics::EventKind::Ad) out.emplace_back(e.sdk_name, e.placement);
        return out;
    }
    int count(const std::string& both) { return count(Pair{both, both}); }
    int count(const Pair& p) {
        int n = 0;
        for (auto& e : ad_events()) n += e == p ? 1 : 0;
        return n;
    }
};

// Every network fills; AdMob's own ads stay out of the way unless a test wants them.
inline void all_fill_but_admob(sdk::sim::SimNetwork& n) {
    n.set_defaults(sdk::sim::NetworkConfig{});
    n.config(kAdMob).fill = sdk::sim::FillPolicy::never();
}

}  // namespace ads_networks_test
