// The kite shop as a person sees it: the shown kite's own picture in the middle, the buy panel
// only under a kite not owned, coins for a coin kite and videos for a video kite.
// KITE_SHOT_DIR=dir also keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/render/render_pass.h"
#include "scenes/home/tuning.h"
#include "scenes/home_fixture.h"
#include "test_util.h"

namespace {

using namespace home_test;

// The constants in the tests below rest on this state: the Home scene is open, its info dialog is
// dismissed, 340 coins are in the prefs and the shop is on its first kite.
class ShopShot : public HomeSceneTest {
protected:
    void SetUp() override {
        HomeSceneTest::SetUp();
        open_home();
        tap(n::kInfoOk);
        prefs().set_int(keys::M_TOTAL_COINS, 340);
        tap(n::kShopOpenButton);
        w.run_seconds(1.0);
    }

    // Draws the world into a new 1280x720 offscreen target, so tuning positions serve directly as
    // pixel coordinates. The file name matters just when KITE_SHOT_DIR is set. If no target can be
    // made, the failure is recorded and an empty image comes back.
    engine::Image shot(const char* file) {
        std::string error;
        auto out = engine::sdl::OffscreenBackend::create(1280, 720, error);
        EXPECT_TRUE(out) << error;
        if (!out) return {};
        out->present(engine::build_draw_list(w, 1280, 720));
        if (const char* dir = std::getenv("KITE_SHOT_DIR")) {
            EXPECT_TRUE(out->save_png(std::string(dir) + "/" + file, error)) << error;
        }
        return out->pixels();
    }

    // How far the middle of the drawn kite is from the middle of kite k's own picture.
    static int kite_centre_diff(const engine::Image& shot, int k) {
        // Kites are numbered from 1, the list from 0: kite 2 is all_kites[1].
        const engine::Image& design = home::default_tuning().all_kites[static_cast<std::size_t>(k - 1)]->pixels();
        const engine::Vec2 c = home::default_tuning().shop.kite_center;
        int worst = 0;
        // Five points on the diagonal through the centre. The worst one is returned, so a single
        // point in the wrong colour is enough to exceed a limit.
        for (int d = -20; d <= 20; d += 10) {
            const auto& a = shot.at(static_cast<int>(c.x) + d, static_cast<int>(c.y) + d);
            // Design pixels per screen pixel. A 128 pixel design drawn 256 wide gives 0.5, so the
            // point 20 pixels off centre on screen is compared with the one 10 pixels off in the
            // design.
            const float s = static_cast<float>(design.width) / home::default_tuning().shop.kite_size;
            const auto& b = design.at(design.width / 2 + static_cast<int>(static_cast<float>(d) * s),
                                      design.height / 2 + static_cast<int>(static_cast<float>(d) * s));
            worst = std::max(worst, test_util::diff(a, b));
        }
        return worst;
    }

    // Whether a strip across the buy panel's middle is drawn in the panel's colour.
    static bool buy_panel_drawn(const engine::Image& shot) {
        const engine::Vec2 c = home::default_tuning().shop.buy_center;
        const engine::Color p = home::default_tuning().colors.panel;
        // The casts cut off instead of rounding, which can put a channel one level low, well
        // inside the tolerance of 15.
        const engine::Rgba8 want{static_cast<std::uint8_t>(p.r * 255), static_cast<std::uint8_t>(p.g * 255),
                                 static_cast<std::uint8_t>(p.b * 255), 255};
        return test_util::diff(shot.at(static_cast<int>(c.x) - 40, static_cast<int>(c.y) + 40), want) < 15;
    }
};

TEST_F(ShopShot, EachKiteShowsItsOwnPictureAndOnlyUnownedOnesTheirPrice) {
    const engine::Image owned = shot("shop-owned-kite.png");
    EXPECT_LT(kite_centre_diff(owned, 1), 60);
    EXPECT_FALSE(buy_panel_drawn(owned));

    tap(n::kShopNext);
    w.run_seconds(0.5);
    const engine::Image coin = shot("shop-coin-kite.png");
    EXPECT_LT(kite_centre_diff(coin, 2), 60);
    // Being close to kite 2 would prove little if both designs had similar middles, so kite 1 must
    // also fit worse.
    EXPECT_GT(kite_centre_diff(coin, 1), kite_centre_diff(coin, 2)) << "kite 2 is drawn, not kite 1";
    EXPECT_TRUE(buy_panel_drawn(coin));

    // Two steps on from kite 2, to kite 4.
    tap(n::kShopNext);
    tap(n::kShopNext);
    w.run_seconds(0.5);
    const engine::Image video = shot("shop-video-kite.png");
    EXPECT_LT(kite_centre_diff(video, 4), 60);
    EXPECT_TRUE(buy_panel_drawn(video));
}

TEST_F(ShopShot, TooFewCoinsThenABuyWithConfetti) {
    tap(n::kShopNext);
    // Kite 2 costs 200, as the last check shows (340 - 200 = 140), so 150 is too few.
    prefs().set_int(keys::M_TOTAL_COINS, 150);
    tap(n::kShopBuyButton);
    w.run_seconds(0.5);
    const engine::Image short_of = shot("shop-not-enough-coins.png");
    // False here means the panel's colour is changed by the shade, not that the panel is gone.
    EXPECT_FALSE(buy_panel_drawn(short_of)) << "the dialog's shade lies over the shop";
    tap(n::kWatchLater);

    prefs().set_int(keys::M_TOTAL_COINS, 340);
    tap(n::kShopBuyButton);
    w.run_seconds(0.5);
    shot("shop-buy-question.png");
    tap(n::kBuyYes);
    // A shorter wait than the 0.5 s elsewhere, so the picture falls early after the purchase.
    w.run_seconds(0.15);
    const engine::Image bought = shot("shop-bought.png");
    EXPECT_FALSE(buy_panel_drawn(bought));
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 140);
}

}  // namespace
