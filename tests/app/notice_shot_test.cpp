// The facade's two notices as a player sees them: "Ad coming up" over the level-complete
// screen while the network's interstitial is a moment away, and "Please wait" over the kite
// shop when a video kite's button is pressed. Both reached through the game's own paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "engine/ui/ui.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "scenes/common/ad_settings.h"
#include "scenes/common/ads_objects.h"
#include "scenes/home/names.h"
#include "scenes/registry.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/platform.h"
#include "test_util.h"

using namespace engine;

namespace {

class NoticeShot : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::in_memory();
    World w;

    void open(const char* scene) {
        w.set_prefs(prefs.get());
        w.random().seed(1);
        register_scenes(w);
        ASSERT_TRUE(w.load_scene_now(scene));
    }
    bool up(const char* name) {
        GameObject* o = w.find(name);
        return o && o->active_in_hierarchy();
    }
    void tap(const char* name) {
        GameObject* o = w.find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 at = o->get_component<RectTransform>()->rect().center();
        w.input().pointer_event({PointerPhase::Down, 0, at});
        w.step();
        w.input().pointer_event({PointerPhase::Up, 0, at});
        w.step();
    }
    // Steps until `name` shows; false after `frames`.
    bool run_until_up(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (up(name)) return true;
            w.step();
        }
        return up(name);
    }
    Image shot(const char* file = nullptr) {
        std::string error;
        auto out = sdl::OffscreenBackend::create(1280, 720, error);
        EXPECT_TRUE(out) << error;
        if (!out) return {};
        out->present(build_draw_list(w, 1280, 720));
        if (const char* dir = std::getenv("KITE_SHOT_DIR"); dir && file) {
            EXPECT_TRUE(out->save_png(std::string(dir) + "/" + file, error)) << error;
        }
        return out->pixels();
    }
};

int brightness(Rgba8 c) { return c.r + c.g + c.b; }

// The panel is its own solid colour, clear of its words, whatever is under it; its rim is
// gold; the shade dims the screen around it.
void expect_notice(const Image& before, const Image& img) {
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(before.width, 1280);
    const long_lived::AdNoticeLook look;
    const Rgba8 panel = img.at(360, 450);
    EXPECT_LT(test_util::diff(panel, Rgba8{static_cast<std::uint8_t>(look.panel.r * 255 + 0.5f),
                                           static_cast<std::uint8_t>(look.panel.g * 255 + 0.5f),
                                           static_cast<std::uint8_t>(look.panel.b * 255 + 0.5f), 255}),
              6);
    const Rgba8 rim = img.at(640, 360 - 110 - 3);
    EXPECT_GT(rim.r, 150);
    EXPECT_LT(rim.b, 80);
    for (const Vec2 p : {Vec2{60, 60}, Vec2{1220, 660}, Vec2{200, 360}})
        EXPECT_LT(brightness(img.at(int(p.x), int(p.y))), brightness(before.at(int(p.x), int(p.y))))
            << "at " << p.x << "," << p.y;
}

}  // namespace

TEST_F(NoticeShot, AdComingUpOverTheLevelCompleteScreen) {
    // AdMob has nothing to show; AppLovin's rewarded interstitial is ready, so its link of the
    // chain puts the notice up for the wait before the show.
    auto& net = sdk::sim_network(w);
    sdk::sim::NetworkConfig none = net.defaults();
    none.fill = sdk::sim::FillPolicy::never();
    net.set_defaults(none);
    net.config(sdk::max::kNetwork).fill = sdk::sim::FillPolicy::always();
    prefs->set_int(keys::M_LEVEL_NO, 3);
    prefs->set_int(keys::M_TOTAL_COINS, 1250);
    open("Kite_Fly");
    w.run_frames(120);  // the networks' first loads are answered
    PlayArea::IS_LVLComplete = 1;
    ASSERT_TRUE(run_until_up("LevelUP_Can", 60 * 3));
    w.run_frames(30);
    ASSERT_FALSE(up(long_lived::kAdsComingDialog)) << "the end screen shows a moment before the ad is asked for";
    const Image before = shot();
    ASSERT_TRUE(run_until_up(long_lived::kAdsComingDialog, 60 * 2));
    EXPECT_FALSE(net.showing()) << "the notice comes before the ad";
    w.run_frames(12);
    ASSERT_TRUE(up(long_lived::kAdsComingDialog));
    expect_notice(before, shot("notice-ads-coming.png"));
    // The ad follows the notice.
    for (int i = 0; i < 120 && !net.showing(); ++i) w.step();
    EXPECT_TRUE(net.showing());
}

TEST_F(NoticeShot, PleaseWaitOverTheKiteShopsVideoKite) {
    auto& net = sdk::sim_network(w);
    sdk::sim::NetworkConfig none = net.defaults();
    none.fill = sdk::sim::FillPolicy::never();
    net.set_defaults(none);
    // Today's bonus already taken, so its screen stays shut over the home screen.
    prefs->set_string(keys::ACCEPT_DAY, w.test_device().clock.weekday_name());
    open("Home");
    w.run_frames(30);
    if (up(home_names::kInfoDialog)) tap(home_names::kInfoOk);
    tap(home_names::kShopOpenButton);
    w.run_frames(30);
    ASSERT_TRUE(up(home_names::kShopPanel));
    for (int i = 0; i < 8 && !up(home_names::kShopVideoSign); ++i) {
        tap(home_names::kShopNext);
        w.run_frames(10);
    }
    ASSERT_TRUE(up(home_names::kShopVideoSign)) << "no video kite in the carousel";
    w.run_frames(30);
    const Image before = shot();
    tap(home_names::kShopBuyButton);
    ASSERT_TRUE(run_until_up(long_lived::kPleaseWaitDialog, 10));
    w.run_frames(12);
    ASSERT_TRUE(up(long_lived::kPleaseWaitDialog));
    expect_notice(before, shot("notice-please-wait.png"));
}
