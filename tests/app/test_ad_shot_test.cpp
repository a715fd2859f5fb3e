// The test ad as a person sees it over the game: the network's card in the middle, the
// countdown, the close button top right that ends the show and gives the game its focus back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "scenes/registry.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/banner_strips.h"
#include "sdk/platform.h"
#include "sdk/test_ad.h"
#include "test_util.h"

using namespace engine;

namespace {

class TestAdShot : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::in_memory();
    World w;
    std::shared_ptr<sdk::admob::InterstitialAd> ad;

    void SetUp() override {
        w.set_prefs(prefs.get());
        w.random().seed(1);
        register_scenes(w);
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        w.run_frames(60);
        sdk::sim_network(w).set_interactive(true);
        sdk::admob::mobile_ads(w).load_interstitial("ca-app-pub-test/interstitial", {},
                                                    [this](auto a, auto) { ad = std::move(a); });
        w.run_frames(60);
        ASSERT_TRUE(ad);
        ad->show();
        w.run_frames(90);  // 1.5 s into the ad
    }

    Image shot() {
        std::string error;
        auto out = sdl::OffscreenBackend::create(1280, 720, error);
        EXPECT_TRUE(out) << error;
        if (!out) return {};
        out->present(build_draw_list(w, 1280, 720));
        if (const char* dir = std::getenv("KITE_SHOT_DIR")) {
            EXPECT_TRUE(out->save_png(std::string(dir) + "/test-ad-over-the-game.png", error)) << error;
        }
        return out->pixels();
    }

    void tap(Vec2 p) {
        w.input().pointer_event({PointerPhase::Down, 0, p});
        w.step();
        w.input().pointer_event({PointerPhase::Up, 0, p});
        w.step();
    }
};

}  // namespace

TEST_F(TestAdShot, TheAdCoversTheGameWithTheNetworksCardAndAButton) {
    ASSERT_NE(w.find(sdk::kTestAdObject), nullptr);
    const Image img = shot();
    ASSERT_EQ(img.width, 1280);
    const Rgba8 card = img.at(300, 300);  // inside the card, clear of its words
    EXPECT_LT(test_util::diff(card, Rgba8{41, 115, 224, 255}), 12);
    const Rgba8 backdrop = img.at(40, 690);
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 90);  // dark, the game does not show through
    const Rgba8 button = img.at(1100, 30);
    EXPECT_GT(button.r + button.g + button.b, 600);
}

namespace {
class FocusSpy : public Behaviour {
public:
    std::vector<bool> focus;
    void on_application_focus(bool f) override { focus.push_back(f); }
};
}  // namespace

TEST_F(TestAdShot, TheCloseButtonEndsTheShowAndTheGameGetsItsFocusBack) {
    auto& net = sdk::sim_network(w);
    ASSERT_TRUE(net.showing());
    const auto first = net.current_show()->serial;
    auto* spy = w.create("spy")->add_component<FocusSpy>();
    bool closed = false;
    ad->on_ad_full_screen_content_closed = [&] { closed = true; };
    tap({1170, 50});
    w.run_frames(10);
    EXPECT_TRUE(closed);
    ASSERT_FALSE(spy->focus.empty());
    EXPECT_TRUE(spy->focus.front());  // back to the game first, whatever it then shows
    // The return may bring up the game's app-open ad: a new show with its own screen.
    if (net.showing()) {
        EXPECT_NE(net.current_show()->serial, first);
    } else {
        EXPECT_EQ(w.find(sdk::kTestAdObject), nullptr);
    }
}

// A banner over the game: a light labelled strip at the bottom, the game still there above it.
TEST(BannerShot, TheStripSitsAtTheBottomAndTheGameShowsAboveIt) {
    auto prefs = Prefs::in_memory();
    World w;
    w.set_prefs(prefs.get());
    w.random().seed(1);
    register_scenes(w);
    ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
    auto view = sdk::admob::mobile_ads(w).create_banner_view("banner", sdk::admob::AdSize::Banner,
                                                             sdk::admob::AdPosition::Bottom);
    view->load_ad({});
    w.run_frames(60);
    std::string error;
    auto out = sdl::OffscreenBackend::create(1280, 720, error);
    ASSERT_TRUE(out) << error;
    out->present(build_draw_list(w, 1280, 720));
    if (const char* dir = std::getenv("KITE_SHOT_DIR")) out->save_png(std::string(dir) + "/banner-strip.png", error);
    const Image img = out->pixels();
    const Rgba8 strip = img.at(420, 700);
    EXPECT_GT(strip.r + strip.g + strip.b, 650);
    EXPECT_NE(w.find(sdk::kBannerStripsObject), nullptr);
}

// The loading screen as it comes after the home screen: AppLovin's banner and medium rectangle
// in the top corners its manager puts them in, the title and the progress bar clear of both.
TEST(BannerShot, AppLovinsStripsSitInTheLoadingScreensTopCorners) {
    auto prefs = Prefs::in_memory();
    World w;
    w.set_prefs(prefs.get());
    w.random().seed(3);
    register_scenes(w);
    ASSERT_TRUE(w.load_scene_now("Home"));
    w.run_frames(120);  // the SDK is up and its banner and rectangle loaded
    w.load_scene("Loading");
    w.run_frames(60);
    ASSERT_EQ(w.scene_name(), "Loading");
    std::string error;
    auto out = sdl::OffscreenBackend::create(1280, 720, error);
    ASSERT_TRUE(out) << error;
    out->present(build_draw_list(w, 1280, 720));
    if (const char* dir = std::getenv("KITE_SHOT_DIR"))
        out->save_png(std::string(dir) + "/loading-applovin.png", error);
    const Image img = out->pixels();
    auto light = [&](int x, int y) {
        const Rgba8 c = img.at(x, y);
        return c.r + c.g + c.b > 650;
    };
    EXPECT_TRUE(light(30, 20)) << "the banner, top left";
    EXPECT_TRUE(light(1000, 220)) << "the medium rectangle, top right";
    EXPECT_FALSE(light(640, 610)) << "the progress bar is not covered";
    EXPECT_FALSE(light(640, 240)) << "nor the middle of the screen";
}
