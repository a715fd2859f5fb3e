#pragma once
// A headless world with the long-lived ad objects built as the scenes build them (facade with
// its two notices and banner strip, AdMob manager, reporter), the simulated networks and the
// analytics outbox, which is where a peer sees what the game reported.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/admob/ad_googleads_manager.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "sdk/analytics/analytics.h"
#include "sdk/platform.h"

namespace ads_test {

using Pair = std::pair<std::string, std::string>;

struct AdsWorld {
    engine::World w;
    AIO_Ads_Manager* facade = nullptr;
    AD_GoogleAds_Manager* admob = nullptr;
    GameAnalytics_INIT_Script* reporter = nullptr;
    engine::GameObject* coming = nullptr;
    engine::GameObject* wait = nullptr;
    engine::GameObject* strip = nullptr;

    // `with_admob` false leaves the chains without their first link.
    explicit AdsWorld(bool with_admob = true, bool with_reporter = true) {
        w.register_scene("Empty", 0, [](engine::World&) {});
        w.load_scene_now("Empty");
        w.begin_build();
        engine::GameObject* root = w.create("AIO_ADS_MANAGER");
        facade = root->add_component<AIO_Ads_Manager>();
        coming = w.create("ADS_Loading_Dialog", root);
        wait = w.create("Pls_Wait_Dialog", root);
        strip = w.create("Banner_Canvas_Obj", root);
        for (auto* o : {coming, wait, strip}) o->set_active(false);
        facade->ADS_Loading_Dialog = coming;
        facade->Pls_Wait_Dialog = wait;
        facade->Banner_Canvas_Obj = strip;
        facade->Promotion_URL = "https://kitegame.example/more";
        if (with_admob) admob = w.create("ADMOB")->add_component<AD_GoogleAds_Manager>();
        if (with_reporter) reporter = w.create("GA")->add_component<GameAnalytics_INIT_Script>();
        w.end_build();
    }

    sdk::sim::SimNetwork& net() { return sdk::sim_network(w); }
    sdk::sim::NetworkConfig& admob_net() { return net().config("AdMob"); }
    engine::Prefs& prefs() { return w.prefs(); }
    engine::TestDevice& device() { return w.test_device(); }

    // Every ad event's (sdk name, placement), oldest first.
    std::vector<Pair> ad_events() {
        std::vector<Pair> out;
        for (auto& e : sdk::analytics::analytics(w).outbox().events())
            if (e.kind == sdk::analytics::EventKind::Ad) out.emplace_back(e.sdk_name, e.placement);
        return out;
    }
    int count(const Pair& p) {
        int n = 0;
        for (auto& e : ad_events()) n += e == p ? 1 : 0;
        return n;
    }
    std::vector<sdk::analytics::OutboxEvent> events() { return sdk::analytics::analytics(w).outbox().events(); }
    void run(double seconds) { w.run_seconds(seconds); }
};

}  // namespace ads_test
