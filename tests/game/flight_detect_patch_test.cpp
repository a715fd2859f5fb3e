// The string fight: real string contacts, taps, the outcome, coins, vibration, the fill bar,
// the tap button's pulse and the one-shot cut sounds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/device/device.h"
#include "flight_fixture.h"
#include "game/shell/one_shot_sound.h"

using namespace flight_test;
using engine::Vec3;

namespace {

// Seconds from the string contact to the frame that decides the fight.
constexpr double kFight = 1.6;

// Most tests start a fight in one of two ways: by moving the rival so that the strings really
// overlap, or by calling on_trigger_enter with the rival's collider, which leaves physics out and
// fixes the starting moment exactly.
class DetectPatchTest : public FlightTest {
protected:
    // Vibration is switched on so that a contact can be counted on the test device, and the coins
    // start at 100 so that a payout, or its absence, shows as a difference.
    void SetUp() override {
        w.prefs().set_int(keys::GAME_VIBRATION, 1);
        w.prefs().set_int(keys::M_TOTAL_COINS, 100);
        rig = make_player(w);
        rig.slider->set_value(0);
        // The rival's string runs 13 units along +x from its anchor; it starts far off.
        rival = make_rival(w, {100, 0, 0}, {13, 0, 0});
        w.run_seconds(1.5);  // the player's kite drifts out to about 120 metres and holds
    }

    // Moves the rival's whole template so that its string crosses the player's half-way.
    void cross_strings(RivalRig& r) {
        // The rival's string is 13 units long along x, so placing its anchor 6.5 units before this
        // point puts the two midpoints together. Moving the root takes anchor and kite along and
        // keeps the string's length.
        const Vec3 mid = (rig.anchor->transform().position() + rig.kite->transform().position()) * 0.5f;
        r.root->transform().set_position(mid - Vec3(6.5f, 0, 0));
    }

    // Runs frames until `seconds` of game time have passed since `from`.
    void run_until(double from, double seconds) {
        while (w.time() < from + seconds - 0.5 * kDt) w.step();
    }

    // Calls the button's handler directly, with no frame in between, so all the taps fall on the
    // same moment of game time.
    void tap(int n) {
        for (int i = 0; i < n; ++i) rig.detect->Patch_Button();
    }

    PlayerRig rig;
    RivalRig rival;
};

}  // namespace

TEST_F(DetectPatchTest, RealStringContactStartsAFightAgainstTheTouchedRival) {
    // Another rival, still drifting out to its keep-out distance.
    RivalRig bystander = make_rival(w, {-50, 0, 0}, {0, 0, 5});
    w.run_frames(2);
    const Vec3 drifting = bystander.kite->transform().position();
    w.step();
    // Shows that the bystander was moving before the fight; without this, its standing still
    // afterwards would prove nothing. One frame of drift is about 0.083 units.
    ASSERT_GT(glm::length(bystander.kite->transform().position() - drifting), 0.05f);

    ASSERT_EQ(w.log().count("Patch Enter"), 0);
    cross_strings(rival);
    w.step();
    EXPECT_EQ(w.log().count("Patch Enter"), 1);
    EXPECT_EQ(Kite_Fly::Kite_Patch, 1.0f);
    EXPECT_EQ(rig.detect->AI_Script.get(), rival.ai);
    EXPECT_EQ(w.test_device().vibrations, 1);
    const Vec3 frozen = bystander.kite->transform().position();
    // Still overlapping, but an overlap is reported only when it begins.
    w.run_seconds(1.0);
    EXPECT_EQ(w.log().count("Patch Enter"), 1);
    expect_vec_near(bystander.kite->transform().position(), frozen, 1e-6f, "every rival stands still");
}

TEST_F(DetectPatchTest, ThreeTapsLoseAndFourWinThroughRealContacts) {
    struct Case {
        int taps;
        bool player_wins;
    };
    // Three and four taps sit on either side of the threshold; none and nine show that the outcome
    // stays the same further out.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{9, true}}) {
        reset_level_flags();
        World world;
        // Starting from 2 shows that a win adds one to the stored total: 3 after a win, still 2
        // after a loss.
        world.prefs().set_float(keys::TOTAL_KITE_CUT_COUNT, 2.0f);
        PlayerRig r = make_player(world);
        r.slider->set_value(0);
        RivalRig enemy = make_rival(world, {100, 0, 0}, {13, 0, 0});
        world.run_seconds(1.5);
        const Vec3 mid = (r.anchor->transform().position() + r.kite->transform().position()) * 0.5f;
        enemy.root->transform().set_position(mid - Vec3(6.5f, 0, 0));
        world.step();
        ASSERT_EQ(Kite_Fly::Kite_Patch, 1.0f) << c.taps;
        const double began = world.time();
        world.run_seconds(0.5);
        for (int i = 0; i < c.taps; ++i) r.detect->Patch_Button();
        EXPECT_FLOAT_EQ(r.detect->Patch_Tap_Val, static_cast<float>(c.taps));
        // Checks on every frame that the fight is still open, so an early decision is reported as
        // such and not hidden by the right final result.
        while (world.time() < began + kFight - 0.5 * kDt) {
            ASSERT_EQ(Kite_Fly::Kite_Patch, 1.0f) << "decided early";
            world.step();
        }
        EXPECT_EQ(Kite_Fly::Kite_Patch, 0.0f);
        EXPECT_EQ(r.detect->Patch_Tap_Val, 0.0f);
        EXPECT_EQ(enemy.ai->Cut_AIKite, c.player_wins ? 1 : 0) << c.taps << " taps";
        EXPECT_EQ(Kite_Fly::Cut_PlayerKite, c.player_wins ? 0 : 1) << c.taps << " taps";
        EXPECT_EQ(PlayArea::Cut_Kites, c.player_wins ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(world.prefs().get_float(keys::TOTAL_KITE_CUT_COUNT), c.player_wins ? 3.0f : 2.0f);
        // The rival's kite gains a rigid body only by being cut, which makes it fall. Its absence
        // after a loss shows that the rival was left flying.
        auto* body = enemy.kite->get_component<engine::Rigidbody>();
        EXPECT_EQ(body != nullptr, c.player_wins);
        if (c.player_wins) {
            EXPECT_TRUE(body->use_gravity);
            const float y = enemy.kite->transform().position().y;
            world.run_seconds(1.0);
            EXPECT_LT(enemy.kite->transform().position().y, y - 3.0f) << "the cut rival falls";
        } else {
            // The resolution only sets Cut_PlayerKite; one more frame is needed for the game-over
            // flag to follow from it.
            world.step();
            EXPECT_EQ(PlayArea::IS_Gameover, 1) << "the cut kite ends the game";
        }
    }
}

TEST_F(DetectPatchTest, ContactsWithoutTheTagOrAfterTheLevelsEndAreIgnored) {
    struct Case {
        const char* what;
        const char* tag;
        bool level_over;
    };
    // The third case keeps the right tag, so only the level's end can be what stops the contact.
    for (const Case& c : {Case{"untagged", "Untagged", false}, Case{"other tag", "Player", false},
                          Case{"level over", kRivalTag, true}}) {
        reset_level_flags();
        World world;
        // Switched on so that the count of zero vibrations below is caused by the ignored contact
        // and not by the setting.
        world.prefs().set_int(keys::GAME_VIBRATION, 1);
        PlayerRig r = make_player(world);
        r.slider->set_value(0);
        RivalRig enemy = make_rival(world, {100, 0, 0}, {13, 0, 0});
        world.run_seconds(1.5);
        // The tag goes on the anchor because that is the object carrying the string's collider.
        enemy.anchor->set_tag(c.tag);
        PlayArea::IS_Comp_Fail = c.level_over;
        const Vec3 mid = (r.anchor->transform().position() + r.kite->transform().position()) * 0.5f;
        enemy.root->transform().set_position(mid - Vec3(6.5f, 0, 0));
        // Well past the 1.6 s a fight takes, so one that had started unnoticed would have left its
        // outcome behind.
        world.run_seconds(3.0);
        EXPECT_EQ(world.log().count("Patch Enter"), 0) << c.what;
        EXPECT_EQ(Kite_Fly::Kite_Patch, 0.0f) << c.what;
        EXPECT_EQ(r.detect->running_routines(), 0) << c.what;
        EXPECT_EQ(world.test_device().vibrations, 0) << c.what;
        EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0) << c.what;
        EXPECT_EQ(enemy.ai->Cut_AIKite, 0) << c.what;
    }
}

TEST_F(DetectPatchTest, TapsOutsideAFightDoNotCount) {
    tap(5);
    EXPECT_EQ(rig.detect->Patch_Tap_Val, 0.0f) << "before the contact";
    // The fight flag is set within this call: the two taps that follow count although no frame has
    // run. Two are too few to win, so the player's kite is cut.
    rig.detect->on_trigger_enter(*rival.box);
    const double began = w.time();
    EXPECT_EQ(rig.detect->Patch_Tap_Val, 0.0f);
    tap(2);
    run_until(began, kFight);
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 1);
    tap(5);
    EXPECT_EQ(rig.detect->Patch_Tap_Val, 0.0f) << "after the resolution";
}

// The second contact does not cancel the first sequence. Each runs its own 1.6 s, one deciding at
// 1.6 s and the other at 0.5 + 1.6 = 2.1 s, while both share one tap count, one fight flag and one
// reference to the rival.
TEST_F(DetectPatchTest, SecondContactHalfASecondInResetsTheTapsAndBothSequencesResolve) {
    RivalRig other = make_rival(w, {-100, 0, 0}, {13, 0, 0});
    w.step();
    rig.detect->on_trigger_enter(*rival.box);
    const double began = w.time();
    run_until(began, 0.2);
    tap(3);
    run_until(began, 0.5);
    rig.detect->on_trigger_enter(*other.box);
    EXPECT_EQ(rig.detect->Patch_Tap_Val, 0.0f) << "the second contact starts the count again";
    EXPECT_EQ(rig.detect->AI_Script.get(), other.ai);
    EXPECT_EQ(rig.detect->running_routines(), 2);
    run_until(began, 0.7);
    // Only these four count. The three taps made at 0.2 s were wiped by the second contact, and
    // the first sequence wins with these against the rival now referenced.
    tap(4);

    run_until(began, kFight - kDt);
    EXPECT_EQ(Kite_Fly::Kite_Patch, 1.0f);
    w.step();  // 1.6 s: the first sequence uses the four taps since the second contact
    EXPECT_EQ(Kite_Fly::Kite_Patch, 0.0f);
    EXPECT_EQ(other.ai->Cut_AIKite, 1) << "decided against the rival referenced now";
    EXPECT_EQ(rival.ai->Cut_AIKite, 0);
    EXPECT_EQ(PlayArea::Cut_Kites, 1.0f);
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0);

    // The first resolution cleared the fight flag and the count for both sequences. The second
    // therefore decides with no taps and cuts the player, although the player has just won.
    tap(6);  // the flag is clear again, so these do not count
    run_until(began, 2.1 - kDt);
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0);
    w.step();  // 2.1 s: the second sequence, with no taps, cuts the player
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 1);
    EXPECT_EQ(PlayArea::Cut_Kites, 1.0f);
    EXPECT_EQ(rig.detect->running_routines(), 0);
}

TEST_F(DetectPatchTest, WinWithoutAPlayAreaCountsButPaysNothing) {
    // A fraction shows that the stored total is kept as a float and raised by one: 0.5 becomes
    // 1.5.
    w.prefs().set_float(keys::TOTAL_KITE_CUT_COUNT, 0.5f);
    rig.detect->on_trigger_enter(*rival.box);
    tap(4);
    // Reaches past the moment a payout would come, 1.6 + 0.9 = 2.5 s, so unchanged coins mean none
    // was made.
    w.run_seconds(3.0);
    EXPECT_EQ(rival.ai->Cut_AIKite, 1);
    EXPECT_EQ(PlayArea::Cut_Kites, 1.0f);
    EXPECT_FLOAT_EQ(w.prefs().get_float(keys::TOTAL_KITE_CUT_COUNT), 1.5f);
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), 100);
}

TEST_F(DetectPatchTest, WinWithAPlayAreaPaysFifteenToTwentyFourCoinsNinetenthsOfASecondLater) {
    std::set<int> payouts;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        reset_level_flags();
        World world;
        world.random().seed(seed);
        world.prefs().set_int(keys::M_TOTAL_COINS, 100);
        GameObject* area_obj = world.create("PlayArea");
        auto* area = area_obj->add_component<PlayArea>();
        GameObject* money_obj = world.create("Money_TXT");
        area->Money_GET_Animation_TXT = money_obj->add_component<engine::Text>();
        // Adding the component registers it as the shared instance. This is what separates the
        // test from the one above, where no play area exists and the win pays nothing.
        ASSERT_EQ(PlayArea::instance.get(), area);
        PlayerRig r = make_player(world);
        RivalRig enemy = make_rival(world, {100, 0, 0}, {13, 0, 0});
        world.step();
        r.detect->on_trigger_enter(*enemy.box);
        const double began = world.time();
        for (int i = 0; i < 4; ++i) r.detect->Patch_Button();
        while (world.time() < began + kFight - 0.5 * kDt) world.step();
        ASSERT_EQ(enemy.ai->Cut_AIKite, 1);
        // The payout delay counts from the resolution, not from the contact. The loop below stops
        // at least a frame short of 0.9 s, and the two frames after the check carry the clock past
        // it.
        const double resolved = world.time();
        while (world.time() < resolved + 0.9 - 1.5 * kDt) world.step();
        EXPECT_EQ(world.prefs().get_int(keys::M_TOTAL_COINS), 100) << "not before 0.9 s";
        world.run_frames(2);
        const int gain = world.prefs().get_int(keys::M_TOTAL_COINS) - 100;
        EXPECT_GE(gain, 15) << "seed " << seed;
        EXPECT_LE(gain, 24) << "seed " << seed;
        EXPECT_EQ(area->Money_GET_Animation_TXT->text, "+" + std::to_string(gain));
        payouts.insert(gain);
    }
    // Ten payouts are possible, and 100 seeds have to produce both the smallest and the largest.
    EXPECT_EQ(*payouts.begin(), 15);
    EXPECT_EQ(*payouts.rbegin(), 24);
}

TEST_F(DetectPatchTest, VibratesAtZeroPointFourPointEightAndOnePointTwoOnlyWhenSwitchedOn) {
    struct Case {
        int setting;
        std::vector<double> at;
    };
    // Only the value 1 switches vibration on; 2 and -1 count as off, so treating the setting as
    // "not zero" would fail here.
    for (const Case& c : {Case{1, {0.0, 0.4, 0.8, 1.2}}, Case{0, {}}, Case{2, {}}, Case{-1, {}}}) {
        reset_level_flags();
        World world;
        world.prefs().set_int(keys::GAME_VIBRATION, c.setting);
        PlayerRig r = make_player(world);
        RivalRig enemy = make_rival(world, {100, 0, 0}, {13, 0, 0});
        world.step();
        std::vector<double> at;
        int seen = 0;
        r.detect->on_trigger_enter(*enemy.box);
        const double began = world.time();
        while (world.time() < began + 2.5) {
            // Turns the device's running count into times. It runs before each step, so the
            // vibration raised inside on_trigger_enter itself is recorded at 0.0. Watching for 2.5
            // s also shows that none comes with the decision at 1.6 s or after it.
            while (seen < world.test_device().vibrations) {
                at.push_back(world.time() - began);
                ++seen;
            }
            world.step();
        }
        ASSERT_EQ(at.size(), c.at.size()) << "GAME_VIBRATION " << c.setting;
        for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.at[i], 1e-6);
        EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 1) << "the fight runs the same";
    }
}

TEST_F(DetectPatchTest, FillBarShowsTheTapsAndTheTapButtonPulsesExactlyDuringAFight) {
    w.step();
    EXPECT_FALSE(rig.pulse->enabled());
    EXPECT_EQ(rig.fill->fill_amount, 0.0f);
    rig.detect->on_trigger_enter(*rival.box);
    const double began = w.time();
    // Each tap adds a quarter, matching the four needed to win. The bar is redrawn by a frame,
    // hence the step before each reading.
    for (float fill : {0.25f, 0.5f, 0.75f, 1.0f}) {
        tap(1);
        w.step();
        EXPECT_FLOAT_EQ(rig.fill->fill_amount, fill);
    }
    tap(1);
    w.step();
    // Not an exact value: whether a fifth tap raises the amount beyond 1 or leaves it there, the
    // bar is full.
    EXPECT_GE(rig.fill->fill_amount, 1.0f) << "full from four taps on";
    while (w.time() < began + 2.5) {
        // Read before the step because the pulse follows the flag as it stood when the frame
        // began. On the frame that decides the fight the flag drops, yet the button still pulses,
        // and it stops one frame later.
        const bool fighting = Kite_Fly::Kite_Patch == 1.0f;
        w.step();
        EXPECT_EQ(rig.pulse->enabled(), fighting) << "at " << w.time() - began;
    }
    EXPECT_EQ(rig.fill->fill_amount, 0.0f);
    EXPECT_FALSE(rig.pulse->enabled());
}

TEST_F(DetectPatchTest, CutCryIsOneOfTheCriesAndPlaysAsAOneShotSound) {
    std::set<std::string> heard;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        reset_level_flags();
        World world;
        world.random().seed(seed);
        PlayerRig r = make_player(world);
        RivalRig enemy = make_rival(world, {100, 0, 0}, {13, 0, 0});
        const auto a = make_clip("cry_a", 0.5), b = make_clip("cry_b", 0.5), c = make_clip("cry_c", 0.5);
        r.detect->All_Cut_Sound = {a, b, c};
        // Must be set beforehand even though the pick replaces it: with no KaipoChe, a win plays
        // no cry at all.
        r.detect->KaipoChe = a;
        world.step();
        r.detect->on_trigger_enter(*enemy.box);
        for (int i = 0; i < 4; ++i) r.detect->Patch_Button();
        const double began = world.time();
        while (world.time() < began + kFight - 0.5 * kDt) world.step();
        GameObject* sound = world.find(one_shot::kObjectName);
        ASSERT_NE(sound, nullptr) << "seed " << seed;
        auto* src = sound->get_component<engine::AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_TRUE(src->clip == a || src->clip == b || src->clip == c);
        EXPECT_EQ(src->clip, r.detect->KaipoChe) << "the cry picked is remembered";
        EXPECT_EQ(src->volume, 1.0f);
        EXPECT_TRUE(src->is_playing());
        heard.insert(src->clip->name);
        // Gone after the clip's length.
        world.run_seconds(0.5 - kDt);
        EXPECT_NE(world.find(one_shot::kObjectName), nullptr);
        world.run_frames(2);
        EXPECT_EQ(world.find(one_shot::kObjectName), nullptr);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"cry_a", "cry_b", "cry_c"}));
}

TEST_F(DetectPatchTest, CutSoundsAreDroppedOrSkippedWhenTheyCannotPlay) {
    struct Case {
        const char* what;
        bool win;
        bool set_kaipoche;
        bool cries;
        bool set_player_clip;
        bool sound_playing;
        bool expect_new_sound;
    };
    // A new sound needs two things: nothing else playing, and the clips for that outcome. A win
    // needs both KaipoChe and at least one cry, while a loss needs only the player's own clip.
    const Case cases[] = {
        {"win", true, true, true, true, false, true},
        {"win while another one-shot plays", true, true, true, true, true, false},
        {"win without KaipoChe", true, false, true, true, false, false},
        {"win without cries", true, true, false, true, false, false},
        {"loss", false, true, true, true, false, true},
        {"loss while another one-shot plays", false, true, true, true, true, false},
        {"loss without its clip", false, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world);
        RivalRig enemy = make_rival(world, {100, 0, 0}, {13, 0, 0});
        const auto first = make_clip("first", 1.0), cry = make_clip("cry", 1.0), lost = make_clip("lost", 1.0);
        if (c.set_kaipoche) r.detect->KaipoChe = first;
        if (c.cries) r.detect->All_Cut_Sound = {cry};
        if (c.set_player_clip) r.detect->PlayerCut_Audio = lost;
        world.step();
        if (c.sound_playing) {
            // A level-end sound already playing.
            GameObject* s = world.create(one_shot::kObjectName);
            auto* src = s->add_component<engine::AudioSource>();
            src->clip = make_clip("fanfare", 3.0);
            src->play();
        }
        const int before = count_named(world, one_shot::kObjectName);
        r.detect->on_trigger_enter(*enemy.box);
        if (c.win)
            for (int i = 0; i < 4; ++i) r.detect->Patch_Button();
        const double began = world.time();
        while (world.time() < began + kFight - 0.5 * kDt) world.step();
        ASSERT_EQ(enemy.ai->Cut_AIKite, c.win ? 1 : 0) << c.what;
        EXPECT_EQ(count_named(world, one_shot::kObjectName), before + (c.expect_new_sound ? 1 : 0)) << c.what;
        if (c.win && c.set_kaipoche) {
            // KaipoChe changes only when a cry is really picked. If the sound is dropped because
            // another one plays, or there are no cries, it keeps the clip it had.
            EXPECT_EQ(r.detect->KaipoChe, c.cries && !c.sound_playing ? cry : first) << c.what;
        }
        if (c.expect_new_sound) {
            // Finding by name is unambiguous here, since a new sound is expected only in the cases
            // where no other one was playing.
            auto* src = world.find(one_shot::kObjectName)->get_component<engine::AudioSource>();
            EXPECT_EQ(src->clip, c.win ? cry : lost) << c.what;
        }
    }
}

TEST_F(DetectPatchTest, OneShotSoundPlaysOnceAndNeverOverlaps) {
    const auto clip = make_clip("ding", 0.25);
    // Without a clip there is nothing to play: the call reports false and leaves no object behind,
    // or the next call would be refused.
    EXPECT_FALSE(one_shot::play(w, nullptr));
    EXPECT_TRUE(one_shot::play(w, clip));
    EXPECT_FALSE(one_shot::play(w, make_clip("other", 1.0))) << "dropped, not queued";
    EXPECT_EQ(count_named(w, one_shot::kObjectName), 1);
    // One frame past the clip's length the object is gone, and that alone makes the next play()
    // succeed.
    w.run_seconds(0.25 + kDt);
    EXPECT_EQ(count_named(w, one_shot::kObjectName), 0);
    EXPECT_TRUE(one_shot::play(w, clip));
}
