// The home scene's bonus screens, played through their real buttons, and the wheel's face as
// the render pass draws it: the prize under the pointer at each resting angle of the payout.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "art/wheel.h"
#include "engine/device/device.h"
#include "engine/render/render_pass.h"
#include "game/ads/aio_ads_manager.h"
#include "game/home/fortune_wheel_manager.h"
#include "game/home/special_reward_manager.h"
#include "scenes/home/tuning.h"
#include "scenes/home_fixture.h"

namespace {

using namespace home_test;

// The texel of `tex` drawn at output point p by the batch's triangles, if any covers it.
std::optional<engine::Rgba8> texel_at(const engine::DrawList& list, const engine::TexturePtr& tex, Vec2 p) {
    // Batches with another texture are ignored, so whatever is drawn over the wheel does not hide
    // it here. The first covering triangle in list order gives the answer.
    for (const engine::DrawBatch& b : list.batches) {
        if (b.texture != tex) continue;
        // Vertices are read as separate triangles, three at a time; the bound leaves out an
        // incomplete group at the end.
        for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const auto &a = b.vertices[i], &c1 = b.vertices[i + 1], &c2 = b.vertices[i + 2];
            const Vec2 v0 = c1.pos - a.pos, v1 = c2.pos - a.pos, v2 = p - a.pos;
            const float den = v0.x * v1.y - v1.x * v0.y;
            // den is twice the signed area. A triangle squashed to a line has almost none and
            // would blow up the division below.
            if (std::fabs(den) < 1e-6f) continue;
            // Solves p = a + s*(c1 - a) + t*(c2 - a). Dividing by the signed area makes this work
            // for either winding; p lies inside when s and t are not negative and their sum is at
            // most 1.
            const float s = (v2.x * v1.y - v1.x * v2.y) / den, t = (v0.x * v2.y - v2.x * v0.y) / den;
            if (s < 0 || t < 0 || s + t > 1) continue;
            const Vec2 uv = a.uv + (c1.uv - a.uv) * s + (c2.uv - a.uv) * t;
            const engine::Image& img = tex->pixels();
            // A uv of exactly 1 would land one past the edge: with a width of 256 it gives 256,
            // which the clamp brings back to 255.
            const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(img.width)), 0, img.width - 1);
            const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(img.height)), 0, img.height - 1);
            return img.at(x, y);
        }
    }
    return std::nullopt;
}

// Picks the sector whose colour is nearest by the summed difference of red, green and blue; a tie
// keeps the lower index. If even the nearest is 120 or more away, the answer is -1, so a digit or
// a rim is not taken for a sector.
int sector_of(engine::Rgba8 c) {
    const auto colors = art::wheel_sector_colors();
    int best = -1, best_d = 1 << 30;
    for (int k = 0; k < art::kWheelSectors; ++k) {
        const engine::Rgba8 s = art::to_rgba8(colors[static_cast<std::size_t>(k)]);
        const int d = std::abs(s.r - c.r) + std::abs(s.g - c.g) + std::abs(s.b - c.b);
        if (d < best_d) best = k, best_d = d;
    }
    return best_d < 120 ? best : -1;
}

TEST_F(HomeSceneTest, EachRestingAngleDrawsItsPrizeUnderThePointer) {
    open_home();
    // The wheel screen is switched on directly, since this test sets the resting angles by hand
    // and needs no spin.
    named(w, n::kSpinCanvas)->set_active(true);
    GameObject* circle = named(w, n::kWheelCircle);
    GameObject* pointer = named(w, n::kWheelPointer);
    auto* face = circle->get_component<engine::UiImage>();
    const engine::Rect pr = pointer->get_component<engine::RectTransform>()->rect();
    const engine::Rect cr = circle->get_component<engine::RectTransform>()->rect();
    // Under the pointer's tip, between the rim and the prize's digits: the sector's own colour.
    const Vec2 under{pr.center().x, cr.y + cr.h * 0.085f};
    // Indexed by the number sector_of returns, so the order must match that of
    // art::wheel_sector_colors.
    const auto prizes_ccw = std::array<int, 8>{50, 100, 200, 30, 150, 40, 20, 10};
    for (float picked : FortuneWheelManager::kSectorAngles) {
        // 7200 is twenty full turns and fmod keeps the sign, so a picked angle of 90 gives -7290
        // and rests at -90.
        const float rest = std::fmod(-(7200.0f + picked), 360.0f);
        circle->transform().set_local_euler_angles({0, 0, rest});
        // Built again for each angle, because the list holds vertex positions already turned.
        const engine::DrawList list = engine::build_draw_list(w, 1280, 720);
        const auto texel = texel_at(list, face->texture, under);
        ASSERT_TRUE(texel) << "the wheel covers the point under the pointer";
        const int k = sector_of(*texel);
        // Guards the array index below against the -1 for an unknown colour.
        ASSERT_GE(k, 0) << picked;
        EXPECT_EQ(prizes_ccw[static_cast<std::size_t>(k)], FortuneWheelManager::coins_for_angle(static_cast<int>(rest)))
            << "picked " << picked << " rests at " << rest;
    }
}

TEST_F(HomeSceneTest, ClaimTheBonusThenSpinTheWheelThroughTheButtons) {
    // SetUp marked the bonus as taken today; this undoes it and has to come before the scene
    // opens.
    prefs().set_string(keys::ACCEPT_DAY, "");  // never claimed
    open_home();
    ASSERT_TRUE(shown(w, n::kDailyRewardCanvas));
    // Only a rise is checked after the claim, so the test does not depend on the day's amount.
    const int coins = prefs().get_int(keys::M_TOTAL_COINS);
    tap(n::kClaimButton);
    EXPECT_GT(prefs().get_int(keys::M_TOTAL_COINS), coins);
    EXPECT_EQ(prefs().get_int(keys::TOTAL_SPIN), 1);
    // The change from bonus to wheel is not expected at once; 1.6 seconds are 96 frames at kDt.
    w.run_seconds(1.6, kDt);
    EXPECT_FALSE(shown(w, n::kDailyRewardCanvas));
    ASSERT_TRUE(shown(w, n::kSpinCanvas));

    // Read again because the claim has already added coins, which must not be counted as the
    // wheel's prize.
    const int before = prefs().get_int(keys::M_TOTAL_COINS);
    tap(n::kTurnButton);
    auto* wheel = named(w, n::kSpinCanvas)->get_component<FortuneWheelManager>();
    EXPECT_TRUE(wheel->spinning());
    EXPECT_FALSE(shown(w, n::kWheelBack)) << "no way out while it turns";
    EXPECT_FALSE(named(w, n::kTurnButton)->get_component<engine::Button>()->interactable);
    // Long enough for the turn to end. The payout and the way back get a further 1.6 seconds
    // below.
    w.run_seconds(10.0, kDt);
    EXPECT_FALSE(wheel->spinning());
    w.run_seconds(1.6, kDt);
    // The prize is read from the manager, so the check holds whichever sector came up.
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), before + wheel->CurrentCoinsAmount);
    ASSERT_TRUE(shown(w, n::kWheelBack));
    tap(n::kWheelBackButton);
    EXPECT_FALSE(shown(w, n::kSpinCanvas));

    w.input().back_pressed();  // the bonus screens are closed: the back key reaches the home screen again
    w.step(kDt);
    // Either dialog will do: FirstTime_Open is not set in this test, so the info dialog of a first
    // run may be the one on screen.
    EXPECT_TRUE(shown(w, n::kQuitDialog) || shown(w, n::kInfoDialog));
}

TEST_F(HomeSceneTest, SpecialRewardDialogOpensWhenDueAndDecliningPaysTheBase) {
    // Marks the first visit as over, so the info dialog does not open as well; the next line makes
    // the special reward due.
    prefs().set_int(keys::FirstTime_Open, keys::kMarkerDone);
    prefs().set_int(keys::OPEN_SP_REWARD_DIALOG, 1);
    open_home();
    ASSERT_TRUE(shown(w, n::kSpecialDialog));
    auto* reward = Special_Reward_Manager::instance.get();
    ASSERT_NE(reward, nullptr);
    // The label shows the multiplied amount: a base of 10 would read "+250".
    EXPECT_EQ(named(w, n::kSpecial25xText)->get_component<engine::Text>()->text,
              "+" + std::to_string(25 * reward->base_amount()));
    const int coins = prefs().get_int(keys::M_TOTAL_COINS);
    tap(n::kSpecialTake);
    EXPECT_FALSE(shown(w, n::kSpecialDialog));
    // The dialog closes within the tap, but the coins arrive later, so the balance is compared
    // after a second.
    w.run_seconds(1.0, kDt);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), coins + reward->base_amount());
}

TEST_F(HomeSceneTest, ShareShowsTheTextOnTheDesktopAndRateOpensTheStore) {
    prefs().set_int(keys::FirstTime_Open, keys::kMarkerDone);
    open_home();
    // A bonus screen left open would lie over the buttons tapped next.
    ASSERT_FALSE(shown(w, n::kDailyRewardCanvas));
    tap(n::kShareButton);
    // Exactly one share is expected, and shares[0] is read below.
    ASSERT_EQ(w.test_device().shares.size(), 1u);
    ASSERT_TRUE(shown(w, n::kShareDialog));
    EXPECT_EQ(named(w, n::kShareText)->get_component<engine::Text>()->text, w.test_device().shares[0].text);
    tap(n::kShareOk);
    EXPECT_FALSE(shown(w, n::kShareDialog));
    tap(n::kRateButton);
    ASSERT_EQ(w.test_device().opened_urls.size(), 1u);
    // rfind with position 0 can match at the start alone, so a result of 0 means the address
    // begins with this text. The app id after "id=" is left open.
    EXPECT_EQ(
        w.test_device().opened_urls[0].rfind(home::default_tuning().store_link_base + "/store/apps/details?id=", 0),
        0u);
    EXPECT_EQ(prefs().get_int(keys::RateUS_Click), 1);
}

TEST_F(HomeSceneTest, WithNoAdServiceTheVideoButtonsSaySoPlainly) {
    prefs().set_int(keys::FirstTime_Open, keys::kMarkerDone);
    prefs().set_int(keys::OPEN_SP_REWARD_DIALOG, 1);
    open_home();
    ASSERT_NE(AIO_Ads_Manager::instance.get(), nullptr) << "the scene brings the facade";
    // Removed after the scene is built, with a frame before the tap, so the buttons are tried with
    // no ads manager to answer them.
    w.destroy(&AIO_Ads_Manager::instance.get()->game_object());
    w.step(kDt);
    tap(n::kSpecialVideo);
    EXPECT_TRUE(shown(w, n::kSpecialNoVideo));
    EXPECT_TRUE(shown(w, n::kSpecialDialog)) << "the offer stays";
    // Declining closes the offer, and the wheel is then opened from the home screen for the same
    // check on its own video button.
    tap(n::kSpecialTake);
    tap(n::kOpenWheelButton);
    tap(n::kWheelVideoButton);
    EXPECT_TRUE(shown(w, n::kWheelNoVideo));
    EXPECT_EQ(prefs().get_int(keys::RWD_VIDEO_CALL), 1) << "the request is still marked";
    w.run_seconds(2.0, kDt);
    EXPECT_FALSE(shown(w, n::kWheelNoVideo)) << "and the notice goes by itself";
}

}  // namespace
