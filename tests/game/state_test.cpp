#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/flight/kite_fly.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/scenes.h"

using namespace engine;

TEST(ComposedKeys, AreBuiltFromTheKiteNumberInDecimal) {
    struct Case {
        int n;
        keys::KiteKey kind;
        const char* want;
    };
    // The number goes in as it is, with no padding, so one, two and three digits all fit the same
    // pattern.
    const Case cases[] = {
        {7, keys::KiteKey::Buy, "M_KITE_7_BUY"},
        {12, keys::KiteKey::WatchVideo, "M_KITE_12_WATCHVIDEO"},
        {1, keys::KiteKey::Buy, "M_KITE_1_BUY"},
        {100, keys::KiteKey::WatchVideo, "M_KITE_100_WATCHVIDEO"},
    };
    for (const auto& c : cases) EXPECT_EQ(keys::kite_key(c.n, c.kind), c.want);
    EXPECT_EQ(keys::kite_buy_key(7), "M_KITE_7_BUY");
    EXPECT_EQ(keys::kite_watchvideo_key(12), "M_KITE_12_WATCHVIDEO");
}

TEST(FreshInstall, ReadsZeroForEveryIntegerKeyAndSoundSwitchesMeanOn) {
    auto prefs = Prefs::in_memory();
    // The two sound switches are in this list because 0 means on for them: an empty store leaves
    // sound and music playing without anything being written first.
    for (auto k : {keys::M_LEVEL_NO, keys::SELECTED_KITE, keys::SelectedWeather, keys::SOUND, keys::MUSIC,
                   keys::M_TOTAL_COINS, keys::GAME_VIBRATION})
        EXPECT_EQ(prefs->get_int(k), 0) << k;
    EXPECT_EQ(prefs->get_float(keys::TOTAL_KITE_CUT_COUNT), 0.0f);
    EXPECT_EQ(prefs->get_string(keys::ACCEPT_DAY), "");
}

namespace {

// Three ways to register are set side by side. Manager and SoundLike keep the first copy and
// outlive their scene, while Screen lets the newest copy take over and goes away with its scene.
class Manager : public Behaviour {
public:
    static Ref<Manager> instance;
    bool kept = false;
    void awake() override { kept = registration::persistent_singleton(this); }
};
Ref<Manager> Manager::instance;

class SoundLike : public Behaviour {
public:
    static Ref<SoundLike> instance;
    void awake() override { registration::persistent_singleton_if_first(this); }
};
Ref<SoundLike> SoundLike::instance;

class Screen : public Behaviour {
public:
    static Ref<Screen> instance;
    void awake() override { registration::scene_singleton(this); }
};
Ref<Screen> Screen::instance;

class RegistrationTest : public ::testing::Test {
protected:
    // The instances are static, so one left by an earlier test is cleared before a scene builds
    // its objects. Scene A creates all three kinds on every load and scene B none, which makes B
    // the way to leave a scene without a replacement.
    void SetUp() override {
        Manager::instance.reset();
        SoundLike::instance.reset();
        Screen::instance.reset();
        w.register_scene("A", 0, [](World& world) {
            world.create("ManagerObj")->add_component<Manager>();
            world.create("SoundObj")->add_component<SoundLike>();
            world.create("ScreenObj")->add_component<Screen>();
        });
        w.register_scene("B", 1, [](World& world) { world.create("Empty"); });
    }
    World w;
};

}  // namespace

TEST_F(RegistrationTest, SecondPersistentSingletonRemovesItsOwnObject) {
    ASSERT_TRUE(w.load_scene_now("A"));
    Manager* first = Manager::instance.get();
    SoundLike* first_sound = SoundLike::instance.get();
    ASSERT_NE(first, nullptr);
    w.load_scene("A");  // the scene comes back with fresh copies of both managers
    w.step();
    w.step();
    EXPECT_EQ(Manager::instance.get(), first);
    EXPECT_EQ(SoundLike::instance.get(), first_sound);
    int managers = 0, sounds = 0;
    // This count does not ask whether an object is alive, so the surplus copies must be gone from
    // the world's list by now. That is why frames are run after the load.
    for (auto& o : w.objects()) {
        managers += o->get_component<Manager>() ? 1 : 0;
        sounds += o->get_component<SoundLike>() ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(sounds, 1);
}

TEST_F(RegistrationTest, SceneSingletonIsReplacedByTheNewerAndAbsentAfterItsSceneIsLeft) {
    ASSERT_TRUE(w.load_scene_now("A"));
    Screen* first = Screen::instance.get();
    ASSERT_NE(first, nullptr);
    w.load_scene("A");
    w.step();
    ASSERT_TRUE(Screen::instance);
    EXPECT_NE(Screen::instance.get(), first);
    w.load_scene("B");
    w.step();
    EXPECT_FALSE(Screen::instance) << "no class clears its instance, yet a destroyed one tests absent";
    EXPECT_TRUE(Manager::instance) << "persistent ones survive";
}

TEST(GameplayFlags, AreStaticsOfTheirOwnersAndOutliveAScene) {
    World w;
    // The scene holds no PlayArea, so nothing in it resets the flags. It is loaded once by name
    // and once by build index, and the values must come through both.
    w.register_scene("Kite_Fly", scenes::kKiteFlyBuildIndex, [](World& world) { world.create("x"); });
    PlayArea::Cut_Kites = 3.0f;
    PlayArea::IS_Comp_Fail = true;
    Kite_Fly::Cut_PlayerKite = 1;
    ASSERT_TRUE(w.load_scene_now(scenes::Kite_Fly));
    w.load_scene(scenes::kKiteFlyBuildIndex);
    w.step();
    EXPECT_EQ(PlayArea::Cut_Kites, 3.0f);
    EXPECT_TRUE(PlayArea::IS_Comp_Fail);
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 1);
    // Puts the statics back to their starting values, since a later test in the same process would
    // see them.
    PlayArea::Cut_Kites = 0;
    PlayArea::IS_Comp_Fail = false;
    Kite_Fly::Cut_PlayerKite = 0;
}

TEST(LevelStart, ClearsTheFlagsAnEarlierLevelLeftAndRunsTimeAgain) {
    World w;
    PlayArea::Cut_Kites = 4.0f;
    PlayArea::IS_Gameover = 1;
    PlayArea::IS_LVLComplete = 1;
    PlayArea::IS_Comp_Fail = true;
    // The level start has to work with time standing still, because it is the level start itself
    // that sets the scale back to 1.
    w.set_time_scale(0);  // left paused
    w.create("PlayArea")->add_component<PlayArea>();
    w.step();
    EXPECT_EQ(PlayArea::Cut_Kites, 0.0f);
    EXPECT_EQ(PlayArea::IS_Gameover, 0);
    EXPECT_EQ(PlayArea::IS_LVLComplete, 0);
    EXPECT_FALSE(PlayArea::IS_Comp_Fail);
    EXPECT_EQ(w.time_scale(), 1.0f);
}

TEST(CoinPopUp, PaysTheAmountNineTenthsOfASecondLater) {
    World w;
    GameObject* o = w.create("PlayArea");
    auto* pa = o->add_component<PlayArea>();
    GameObject* popup = w.create("Money");
    auto* txt = popup->add_component<Text>();
    popup->set_active(false);
    pa->Money_GET_Animation_TXT = txt;
    // Outside a build the component registers itself as soon as it is added, so the instance is
    // there before any frame has run.
    EXPECT_EQ(PlayArea::instance.get(), pa);
    w.prefs().set_int(keys::M_TOTAL_COINS, 100);
    pa->Give_MONEY_Increase(17);
    EXPECT_EQ(txt->text, "+17");
    EXPECT_TRUE(popup->active_self());
    // The text and the pop-up appear at once, but the coins wait 0.9 s. At 0.85 s the total is
    // still 100, and at 0.95 s it is 100 + 17 = 117.
    w.run_seconds(0.85);
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), 100);
    w.run_seconds(0.1);
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), 117);
}
