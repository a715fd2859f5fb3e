// The welcome bonus and the special reward, each on a small home scene of its own objects.
// The device's clock is the test double's, so a test sets the weekday.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/ads_fixture.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/home/home_screen.h"
#include "game/home/special_reward_manager.h"
#include "game/home/welcome_bonus_free.h"
#include "game/state/prefs_keys.h"

namespace {

// Checks two coin rewards by driving the real components through a scene, stepping the world and
// reading back saved prefs, labels and active flags. The bonus tests set the weekday, load the
// scene and tap the claim button, so state passes from one visit to the next through the prefs.
// The special reward tests build their objects once and enable the holder, which draws an amount
// and may open the dialog; a choice then pays through the home screen. Timed effects are bracketed
// by running the world to just before and just after the delay.
enum Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// The bonus with its screen, claim button, label, sounds and the wheel screen, rebuilt each
// time the home scene is entered.
struct BonusScene {
    engine::World w;
    Welcome_Bonus_FREE* bonus = nullptr;
    engine::GameObject* screen = nullptr;
    engine::GameObject* wheel = nullptr;
    engine::Button* claim = nullptr;
    engine::Text* amount = nullptr;
    engine::AudioSource* collect = nullptr;
    engine::AudioSource* spin_active = nullptr;

    BonusScene() {
        // The builder runs on each load and overwrites every pointer below, so a test must read
        // them through the scene after entering and not keep copies from an earlier visit.
        w.register_scene("Home", 0, [this](engine::World& world) {
            auto clip = std::make_shared<engine::AudioClip>();  // a second of silence, so the sources play
            clip->sample_rate = 22050;
            clip->samples.assign(22050, 0.0f);
            const engine::AudioClipPtr c = clip;
            screen = world.create("DailyReward_Canvas");
            wheel = world.create("Spin_Canvas");
            wheel->set_active(false);
            engine::GameObject* button = world.create("CLIMB_BT", screen);
            claim = button->add_component<engine::Button>();
            amount = world.create("Reward_Value_TXT", screen)->add_component<engine::Text>();
            collect = world.create("Collect")->add_component<engine::AudioSource>();
            spin_active = world.create("SpinActive")->add_component<engine::AudioSource>();
            collect->clip = c;
            spin_active->clip = c;
            bonus = world.create("Welcome_Bonus")->add_component<Welcome_Bonus_FREE>();
            bonus->CLIMB_BT = button;
            bonus->Reward_Value_TXT = amount;
            bonus->DailyReward_Canvas = screen;
            bonus->Spin_Canvas = wheel;
            bonus->Collect_audio = collect;
            bonus->SpinActive_audio = spin_active;
            // The click handler holds a Ref and tests it before the call, so a button that
            // outlives the bonus does nothing instead of using a dead pointer.
            engine::Ref<Welcome_Bonus_FREE> ref(bonus);
            claim->on_click.push_back([ref] {
                if (auto* b = ref.get()) b->BT_RewardAccept();
            });
        });
    }
    // The weekday goes in before the load because the bonus compares it with the saved claim day
    // as the scene starts; the step then lets the first frame run. Prefs are left alone, so a
    // repeat call acts as a later visit by the same player.
    void enter_on(Weekday d) {
        w.test_device().clock.weekday = d;
        w.load_scene_now("Home");
        w.step();
    }
    // No world step happens here, so whatever a test sees straight after a tap was done inside the
    // click itself.
    void tap() {
        claim->press();
        claim->release();
    }
    engine::Prefs& prefs() { return w.prefs(); }
    bool due() { return screen->active_self() && claim->interactable; }
};

// An empty prefs store counts as due: day number 1 is written and the screen opens. The offer is
// one of 50 values, both ends included, and the label shows it without the plus sign it gets after
// a claim.
TEST(WelcomeBonus, FreshInstallOpensTheScreenWithAnOfferOf30To79) {
    BonusScene s;
    s.enter_on(Thursday);
    EXPECT_TRUE(s.screen->active_self());
    EXPECT_TRUE(s.claim->interactable);
    EXPECT_EQ(s.prefs().get_int(keys::INC_VALUE), 1);
    EXPECT_EQ(s.prefs().get_int(keys::FIRSTTIME_SET), 100);
    EXPECT_GE(s.bonus->offer(), 30);
    EXPECT_LE(s.bonus->offer(), 79);
    EXPECT_EQ(s.amount->text, std::to_string(s.bonus->offer()));
}

TEST(WelcomeBonus, DueByWeekdayNameNotByDaysPassed) {
    BonusScene s;
    s.enter_on(Monday);
    s.tap();
    EXPECT_EQ(s.prefs().get_string(keys::ACCEPT_DAY), "Monday");
    struct Visit {
        Weekday day;
        bool due;
        const char* why;
    };
    // Tuesday, then a week later: the next Monday reads like the claim day, Tuesday does not.
    for (const Visit& v : {Visit{Tuesday, true, "the next day"}, Visit{Monday, false, "seven days on, same name"},
                           Visit{Tuesday, true, "the day after that"}}) {
        s.enter_on(v.day);
        EXPECT_EQ(s.screen->active_self(), v.due) << v.why;
        EXPECT_EQ(s.claim->interactable, v.due) << v.why;
    }
}

TEST(WelcomeBonus, ClaimPaysAtTheTapSetsOneSpinAndSwapsToTheWheel1Point5sLater) {
    BonusScene s;
    s.enter_on(Friday);
    // Both values are set after entry and before the tap, so the claim starts from known numbers:
    // an offer of 30, say, gives 230 coins, while 3 spins become 1 and not 4.
    s.prefs().set_int(keys::M_TOTAL_COINS, 200);
    s.prefs().set_int(keys::TOTAL_SPIN, 3);
    const int offer = s.bonus->offer();
    s.tap();
    EXPECT_EQ(s.prefs().get_int(keys::M_TOTAL_COINS), 200 + offer) << "coins at the tap";
    EXPECT_EQ(s.prefs().get_int(keys::TOTAL_SPIN), 1) << "set to one, the saved spins replaced";
    EXPECT_TRUE(s.collect->is_playing());
    s.w.step();
    EXPECT_FALSE(s.claim->interactable) << "a second tap the same day does nothing";

    // With the step above, this stops just short of the 1.5 second swap; the next 0.15 seconds
    // carry the clock past it. Shortening either run would move the check to the wrong side of the
    // delay.
    s.w.run_seconds(1.4);
    EXPECT_TRUE(s.screen->active_self());
    EXPECT_FALSE(s.wheel->active_self());
    s.w.run_seconds(0.15);
    EXPECT_FALSE(s.screen->active_self());
    EXPECT_TRUE(s.wheel->active_self());
    EXPECT_TRUE(s.spin_active->is_playing());
    EXPECT_EQ(s.amount->text, "+" + std::to_string(offer));

    s.claim->interactable = true;  // even forced, the second claim must not be due
    s.w.step();
    EXPECT_FALSE(s.claim->interactable);
    EXPECT_EQ(s.prefs().get_int(keys::M_TOTAL_COINS), 200 + offer);
}

TEST(WelcomeBonus, DayNumberRunsOneToSevenAndBack) {
    BonusScene s;
    const Weekday days[] = {Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday};
    for (int i = 0; i < 8; ++i) {
        s.enter_on(days[i]);
        s.tap();
        // The claimed day number for visit i: i = 0 gives 1, i = 6 gives 7, and i = 7 wraps to 1.
        // TICK_VAL keeps the day just claimed while INC_VALUE already holds the next, so after day
        // 7 they read 7 and 1.
        const int claimed = i % 7 + 1;
        EXPECT_EQ(s.prefs().get_int(keys::TICK_VAL), claimed);
        EXPECT_EQ(s.prefs().get_int(keys::INC_VALUE), claimed == 7 ? 1 : claimed + 1);
    }
}

TEST(WelcomeBonus, OutOfRangeStoredDayNumbers) {
    BonusScene s;
    s.enter_on(Monday);  // first-run set-up done
    struct Case {
        int stored;
        bool due;
        int next;
    };
    // Numbers below 1 are not due and stay as stored even after a tap. A number above 7 is still
    // due, and claiming it brings the count back to 1.
    for (const Case& c : {Case{0, false, 0}, Case{-5, false, -5}, Case{9, true, 1}}) {
        s.prefs().set_int(keys::INC_VALUE, c.stored);
        // A claim day other than Monday makes the weekday test pass each time, which leaves the
        // stored day number as the sole reason for a visit not being due.
        s.prefs().set_string(keys::ACCEPT_DAY, "Sunday");
        s.enter_on(Monday);
        EXPECT_EQ(s.due(), c.due) << c.stored;
        s.tap();
        EXPECT_EQ(s.prefs().get_int(keys::INC_VALUE), c.next) << c.stored;
    }
}

TEST(WelcomeBonus, MidnightWakesTheButtonButDoesNotOpenTheScreen) {
    BonusScene s;
    s.enter_on(Monday);
    s.tap();
    // Lets the 1.5 second swap to the wheel finish first; otherwise it would still be pending and
    // could hide the screen that the next line reopens.
    s.w.run_seconds(2.0);
    s.screen->set_active(true);  // as if the player had it up again
    s.w.step();
    EXPECT_FALSE(s.claim->interactable);
    s.screen->set_active(false);
    // The weekday changes with no scene load, so the button can wake only because the bonus
    // compares days again while the scene runs.
    s.w.test_device().clock.weekday = Tuesday;
    s.w.step();
    EXPECT_TRUE(s.claim->interactable);
    EXPECT_FALSE(s.screen->active_self());
}

TEST(WelcomeBonus, LogsTheDeviceDayAndDate) {
    BonusScene s;
    std::vector<std::string> lines;
    // The sink must be in place before the scene is entered, since the day and date are logged
    // during entry. Each line is copied into a string because a view need not outlive the call.
    s.w.log().set_sink([&](std::string_view l) { lines.emplace_back(l); });
    // The date is written month first with no zero padding, so month 3 and day 9 read 3/9. The
    // weekday is a separate clock field, set by enter_on.
    s.w.test_device().clock.year = 2026;
    s.w.test_device().clock.month = 3;
    s.w.test_device().clock.day = 9;
    s.enter_on(Monday);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Current Day :Monday"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Current Date :3/9/2026"), lines.end());
}

// The special reward's dialog with its two labels; a home screen to pay through.
struct RewardScene {
    ads_test::AdsWorld ads;
    // A reference into the ads fixture, so ads has to stay declared above it: members are
    // initialised in declaration order.
    engine::World& w = ads.w;
    Special_Reward_Manager* reward = nullptr;
    engine::GameObject* holder = nullptr;
    engine::GameObject* dialog = nullptr;
    engine::Text* base = nullptr;
    engine::Text* multiplied = nullptr;

    explicit RewardScene(bool with_home = true, bool with_facade = true) : ads(true, true) {
        if (!with_facade) w.destroy(&ads.facade->game_object());
        w.begin_build();
        if (with_home) w.create("HomeScreen")->add_component<HomeScreen>();
        holder = w.create("Special_Reward");
        // The holder is switched off before the component is added, so the enable that draws the
        // amount comes later, once the dialog and labels have been assigned.
        holder->set_active(false);
        dialog = w.create("Special_RWD_Dialog");
        dialog->set_active(false);
        base = w.create("SP_Rwd_TXT", dialog)->add_component<engine::Text>();
        multiplied = w.create("SP_RWD_25X_TXT", dialog)->add_component<engine::Text>();
        reward = holder->add_component<Special_Reward_Manager>();
        reward->Special_RWD_Dialog = dialog;
        reward->SP_Rwd_TXT = base;
        reward->SP_RWD_25X_TXT = multiplied;
        w.end_build();
        w.step();  // the home screen's first run: 100 coins
    }
    // Flag and count are written before the holder is enabled because the offer is decided at that
    // moment. The count starts above zero so that its reset can be seen.
    void open_with_offer_due() {
        w.prefs().set_int(keys::OPEN_SP_REWARD_DIALOG, 1);
        w.prefs().set_int(keys::Check_LVL_COMP_FAIL_COUNT, 5);
        holder->set_active(true);
    }
    int coins() { return w.prefs().get_int(keys::M_TOTAL_COINS); }
};

TEST(SpecialReward, OpensOnlyWhenDueAndStartsTheCountAgain) {
    RewardScene s;
    s.w.prefs().set_int(keys::Check_LVL_COMP_FAIL_COUNT, 2);
    s.holder->set_active(true);
    EXPECT_FALSE(s.dialog->active_self()) << "no flag, no offer";
    EXPECT_EQ(s.w.prefs().get_int(keys::Check_LVL_COMP_FAIL_COUNT), 2);
    // Switching off first matters: enabling a holder that is already active would not run the
    // enable step again.
    s.holder->set_active(false);
    s.open_with_offer_due();
    EXPECT_TRUE(s.dialog->active_self());
    EXPECT_EQ(s.w.prefs().get_int(keys::OPEN_SP_REWARD_DIALOG), 0);
    EXPECT_EQ(s.w.prefs().get_int(keys::Check_LVL_COMP_FAIL_COUNT), 0);
    EXPECT_EQ(Special_Reward_Manager::instance.get(), s.reward);
}

TEST(SpecialReward, LabelsShowTheBaseAndPlus25TimesItFrom150To199) {
    RewardScene s;
    std::set<int> seen;
    // There are 50 values from 150 to 199, so the loop ends once each has been seen. With even
    // draws, 2000 tries miss one with negligible chance. The flag is not set here, which shows
    // that the amount is drawn and the labels filled even when no offer is due.
    for (int i = 0; i < 2000 && seen.size() < 50; ++i) {
        s.holder->set_active(true);  // every enable draws afresh
        const int b = s.reward->base_amount();
        ASSERT_GE(b, 150);
        ASSERT_LE(b, 199);
        EXPECT_EQ(s.base->text, std::to_string(b));
        EXPECT_EQ(s.multiplied->text, "+" + std::to_string(25 * b));
        if (b == 150) {
            EXPECT_EQ(s.multiplied->text, "+3750");
        }
        if (b == 199) {
            EXPECT_EQ(s.multiplied->text, "+4975");
        }
        seen.insert(b);
        s.holder->set_active(false);
    }
    EXPECT_EQ(seen.size(), 50u) << "both ends are drawn";
}

// Closing is immediate but payment is delayed: nothing has arrived at 0.85 seconds, and the base
// is there by 0.95.
TEST(SpecialReward, DecliningPaysTheBase0Point9sLater) {
    RewardScene s;
    s.open_with_offer_due();
    const int before = s.coins();
    s.reward->BT_SP_Dialog_NO_THANKS();
    EXPECT_FALSE(s.dialog->active_self());
    s.w.run_seconds(0.85);
    EXPECT_EQ(s.coins(), before);
    s.w.run_seconds(0.1);
    EXPECT_EQ(s.coins(), before + s.reward->base_amount());
}

TEST(SpecialReward, TheVideoPaysOnlyTheMultipliedAmount) {
    RewardScene s;
    s.open_with_offer_due();
    const int before = s.coins();
    // A leftover type from another request must be replaced by 5, or the finished video would be
    // paid as the earlier kind.
    s.w.prefs().set_int(keys::REWARD_ADS_TYPE, 1);  // a money video asked for earlier
    s.reward->BT_WatchVideo_TO_25xReward();
    EXPECT_EQ(s.w.prefs().get_int(keys::REWARD_ADS_TYPE), 5);
    EXPECT_TRUE(s.dialog->active_self()) << "open while the video plays";
    EXPECT_EQ(s.ads.count({"25X_RWD_CLICK", "25X_VIDEO_CLICK"}), 1);
    EXPECT_EQ(s.ads.count({"TOTAL_RWD_VIDEO_CALL", "TOTAL_RWD_VIDEO_CALL"}), 1) << "the facade was asked";

    // Calling the success callback directly stands for the video ending. The 2 seconds that follow
    // outlast the 0.9 second decline delay, so a base payment made by mistake would show up in the
    // total. A base of 150 must add exactly 3750.
    s.ads.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_FALSE(s.dialog->active_self());
    s.w.run_seconds(2.0);
    EXPECT_EQ(s.coins(), before + 25 * s.reward->base_amount()) << "not the base as well, not 1250";
    EXPECT_EQ(s.ads.count({"25X_RWD_DONE", "25X_VIDEO_DONE"}), 1);
}

TEST(SpecialReward, WithoutAFacadeTheVideoButtonLeavesTheDialogUpAndDecliningStillPays) {
    RewardScene s(true, false);
    s.w.step();
    ASSERT_EQ(AIO_Ads_Manager::instance.get(), nullptr);
    s.open_with_offer_due();
    const int before = s.coins();
    s.reward->BT_WatchVideo_TO_25xReward();
    EXPECT_TRUE(s.dialog->active_self());
    // Longer than the 0.9 second payment delay, so unchanged coins mean that no payment was queued
    // by the video button.
    s.w.run_seconds(1.0);
    EXPECT_EQ(s.coins(), before);
    s.reward->BT_SP_Dialog_NO_THANKS();
    s.w.run_seconds(1.0);
    EXPECT_EQ(s.coins(), before + s.reward->base_amount());
}

// The payment goes through the home screen, so without one the dialog still closes but the coins
// stay the same after the delay has passed.
TEST(SpecialReward, WithoutAHomeScreenTheChoiceClosesAndPaysNothing) {
    RewardScene s(false, true);
    s.open_with_offer_due();
    const int before = s.coins();
    s.reward->BT_SP_Dialog_NO_THANKS();
    EXPECT_FALSE(s.dialog->active_self());
    s.w.run_seconds(1.0);
    EXPECT_EQ(s.coins(), before);
}

}  // namespace
