/*
 * Steers one kite purchase by looking at the screen and the saved preferences on each call and
 * naming the next widget to tap. wants_home sends the bot home when a kite is within reach;
 * next_tap then fixes target_, opens the shop, steps to the kite and buys it, and sets done_ to
 * end the trip. after_frame later fills flown_ from the kite seen in a level.
 */
#include "app/autoplay_shop.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/flight/texture_change.h"
#include "game/home/home_screen.h"
#include "game/state/prefs_keys.h"
#include "scenes/home/names.h"
#include "scenes/home/tuning.h"
#include "scenes/kite_fly/names.h"

namespace kite_app {

namespace {

namespace hn = home_names;

bool owned(engine::World& w, int kite) { return w.prefs().get_int(keys::kite_buy_key(kite)) == 1; }

bool shown(engine::World& w, const char* name) { return w.find(name) != nullptr; }

// The first coin kite not owned that the coins reach, or 0.
int affordable(engine::World& w) {
    const std::vector<int> prices =
        home::default_tuning().prices.list(static_cast<int>(home::default_tuning().all_kites.size()));
    const int coins = w.prefs().get_int(keys::M_TOTAL_COINS);
    // Kites are numbered from 1 and the list from 0, so kite 2 is checked against prices[1]. Kite
    // 1 is left out.
    for (int n = 2; n <= static_cast<int>(prices.size()); ++n)
        if (!HomeScreen::is_video_kite(n) && !owned(w, n) && prices[static_cast<std::size_t>(n - 1)] <= coins) return n;
    return 0;
}

}  // namespace

bool ShopTrip::wants_home(engine::World& w) const { return !done_ && affordable(w) != 0; }

const char* ShopTrip::next_tap(engine::World& w) {
    HomeScreen* home = HomeScreen::instance.get();
    if (!home) return nullptr;
    const bool in_shop = shown(w, hn::kShopPanel);
    if (done_) return in_shop ? hn::kShopFly : nullptr;
    // Chosen once and kept: after the purchase affordable would skip this kite, and the owned test
    // below could not see that it was bought.
    if (target_ == 0) target_ = affordable(w);
    if (target_ == 0) return nullptr;
    if (!in_shop) return hn::kShopOpenButton;
    // Tested before the carousel steps, which would otherwise ask for the buy button again on a
    // kite already owned.
    if (owned(w, target_)) {
        done_ = true;
        bought_ = target_;
        w.log().write("Autoplay bought kite " + std::to_string(bought_));
        return hn::kShopFly;
    }
    if (shown(w, hn::kBuyConfDialog)) return hn::kBuyYes;
    if (shown(w, hn::kWatchVideoDialog)) {  // the coins went elsewhere: no purchase this run
        done_ = true;
        return hn::kWatchLater;
    }
    if (home->shown_kite() < target_) return hn::kShopNext;
    if (home->shown_kite() > target_) return hn::kShopPrev;
    return hn::kShopBuyButton;
}

void ShopTrip::after_frame(engine::World& w) {
    if (bought_ == 0 || flown_ != 0) return;
    engine::GameObject* kite = w.find(kite_fly_names::kPlayerKite);
    const auto* dress = kite ? kite->get_component<Texture_Change>() : nullptr;
    if (!dress || dress->shown_index() < 0) return;
    // The index starts at 0, so index 4 is kite 5. Adding 1 also keeps flown_ from being 0, which
    // stops the search on later frames.
    flown_ = dress->shown_index() + 1;
    w.log().write("Autoplay flies kite " + std::to_string(flown_));
}

int ShopTrip::kites_owned(engine::World& w) {
    // The keys are built once: on the home screen this runs every frame.
    static const std::vector<std::string> buy_keys = [] {
        std::vector<std::string> k;
        for (int n = 1; n <= static_cast<int>(home::default_tuning().all_kites.size()); ++n)
            k.push_back(keys::kite_buy_key(n));
        return k;
    }();
    int count = 0;
    for (const std::string& k : buy_keys) count += w.prefs().get_int(k) == 1 ? 1 : 0;
    return count;
}

int ShopTrip::kites_owned_now(engine::World& w) {
    const engine::Prefs& prefs = w.prefs();
    // The store's address is compared as well as its revision, since two stores can stand at the
    // same revision number.
    if (!counted_ || counted_in_ != &prefs || counted_at_ != prefs.revision()) owned_count_ = kites_owned(w);
    counted_ = true;
    counted_in_ = &prefs;
    counted_at_ = prefs.revision();
    return owned_count_;
}

}  // namespace kite_app
