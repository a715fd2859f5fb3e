/*
 * Runs the tap fight from the touch of a rival string to its outcome. The trigger opens it by
 * raising Kite_Fly::Kite_Patch, zeroing the tap count and noting the rival, then starts the
 * routine that waits and decides. While the flag is up, button taps add to the count and update
 * shows them on the bar. The routine cuts one side or the other, then clears count and flag.
 * Kite_Fly reads the same flag and neither climbs nor steers while it is 1.
 */
#include "game/flight/detect_patch.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/flight/kite_fly.h"
#include "game/flight/look_kite.h"
#include "game/level/playarea.h"
#include "game/shell/one_shot_sound.h"
#include "game/state/prefs_keys.h"

namespace {
constexpr const char* kRivalStringTag = "AI_Kite_Dori";
constexpr double kFightStep = 0.4;
constexpr float kTapsToWin = 3.0f;  // more than this wins
// Four taps fill the bar (4 x 0.25 = 1), which is also the first count above kTapsToWin.
constexpr float kFillPerTap = 0.25f;
constexpr int kPayoutLeast = 15;  // coins for a cut rival, both ends drawn
constexpr int kPayoutMost = 24;
}  // namespace

void Detect_Patch::start() { Patch_Tap_Val = 0.0f; }

void Detect_Patch::update() {
    if (auto* bar = Patch_FillBar.get()) bar->fill_amount = Patch_Tap_Val * kFillPerTap;
    // The tap button pulses only while a fight runs.
    if (auto* pulse = Patch_BT.get()) pulse->set_enabled(Kite_Fly::Kite_Patch == 1.0f);
}

void Detect_Patch::on_trigger_enter(engine::Collider& other) {
    if (PlayArea::IS_Comp_Fail) return;
    engine::GameObject& string_obj = other.game_object();
    if (!string_obj.compare_tag(kRivalStringTag)) return;

    world().log().write("Patch Enter");
    Patch_Tap_Val = 0.0f;
    Kite_Fly::Kite_Patch = 1.0f;
    Vibrate_Call();

    // Cleared first, so a string that leads to no rival can't leave the one from an earlier fight
    // to be cut.
    AI_Script = nullptr;
    if (auto* look = string_obj.get_component<Look_Kite>())
        if (engine::GameObject* rival = look->Look_Obj.get()) AI_Script = rival->get_component<AI_Kite>();

    start_routine(Delay_AI_PAtching());
}

void Detect_Patch::Patch_Button() {
    if (Kite_Fly::Kite_Patch == 1.0f) Patch_Tap_Val += 1.0f;
}

void Detect_Patch::Vibrate_Call() {
    if (world().prefs().get_int(keys::GAME_VIBRATION) == 1) world().device().vibrate();
}

void Detect_Patch::Kaipoche_Sound() {
    // KaipoChe doubles as the switch: left null, no cry plays; otherwise the random pick replaces
    // it.
    if (!KaipoChe || world().find(one_shot::kObjectName)) return;
    if (All_Cut_Sound.empty()) return;  // no cries set: stay silent rather than read past the list
    const int pick = world().random().index(static_cast<int>(All_Cut_Sound.size()));
    KaipoChe = All_Cut_Sound[static_cast<std::size_t>(pick)];
    one_shot::play(world(), KaipoChe);
}

void Detect_Patch::Playercut_Sound() {
    if (!PlayerCut_Audio || world().find(one_shot::kObjectName)) return;
    one_shot::play(world(), PlayerCut_Audio);
}

engine::Routine Detect_Patch::Delay_AI_PAtching() {
    // With the buzz on entry, the pulses fall at 0, 0.4, 0.8 and 1.2 s, and the outcome at 1.6 s.
    co_await engine::wait_seconds(kFightStep);
    Vibrate_Call();
    co_await engine::wait_seconds(kFightStep);
    Vibrate_Call();
    co_await engine::wait_seconds(kFightStep);
    Vibrate_Call();
    co_await engine::wait_seconds(kFightStep);

    // Decided against whichever rival and tap count hold at this moment.
    if (Patch_Tap_Val > kTapsToWin) {
        if (AI_Kite* rival = AI_Script.get()) {
            rival->Cut_AIKite = 1;
            // One body is enough to fall; a rival cut twice keeps the one it has.
            auto* body = rival->game_object().get_component<engine::Rigidbody>();
            if (!body) body = rival->game_object().add_component<engine::Rigidbody>();
            body->use_gravity = true;
        }
        PlayArea::Cut_Kites += 1.0f;
        Kaipoche_Sound();
        engine::Prefs& prefs = world().prefs();
        prefs.set_float(keys::TOTAL_KITE_CUT_COUNT, prefs.get_float(keys::TOTAL_KITE_CUT_COUNT) + 1.0f);
        const int payout = world().random().range_int(kPayoutLeast, kPayoutMost);
        if (PlayArea* area = PlayArea::instance.get()) area->Give_MONEY_Increase(payout);
    } else {
        // Kite_Fly::update acts on this flag, dropping the kite and setting PlayArea::IS_Gameover.
        Kite_Fly::Cut_PlayerKite = 1;
        Playercut_Sound();
    }
    Patch_Tap_Val = 0.0f;
    Kite_Fly::Kite_Patch = 0.0f;
}
