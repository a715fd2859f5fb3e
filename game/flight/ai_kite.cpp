#include "game/flight/ai_kite.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/flight/flight_rules.h"
#include "game/flight/kite_fly.h"

namespace {
using namespace flight_rules;
constexpr float kKeepOut = 250.0f;
constexpr double kRemovalDelay = 3.0;
}  // namespace

void AI_Kite::start() { start_routine(Delay_AI_Flying()); }

void AI_Kite::Rotate_AI(float z) { set_roll(transform(), z); }

void AI_Kite::update() {
    engine::Transform& t = transform();
    const float dt = delta_time();
    engine::GameObject* anchor = StartPOS.get();

    // 1. Distance from the anchor.
    Distance_Val = measure(anchor, t, Distance_Val);
    const float m = Distance_Val * kMetresPerUnit;
    engine::BoxCollider* box = string_.of(anchor);

    // 2. Cut: drift back without a string; the whole rival goes a while later.
    if (Cut_AIKite == 1) {
        collapse_when_cut(t, Speed * dt, box, AI_LINE.get());
        // Asked again every frame; the first request, 3 s after the cut, is the one that counts.
        world().destroy(&t.root()->game_object(), kRemovalDelay);
        return;
    }

    // 3. Pull in. 4. Let out. 5. Keep-out drift. Any string fight in the scene freezes every rival.
    const bool free = Kite_Fly::Kite_Patch == 0.0f;
    if (m > kPullInFloor && Kite_Forward && free) {
        t.translate({0, 0, Speed * dt});
        t.translate({0, kClimbPulling * dt, 0});
    }
    const auto let_out = [&] {
        t.translate({0, 0, -Speed * dt});
        t.translate({0, kClimbLettingOut * dt, 0});
    };
    if (Kite_Backward && m <= kLetOutCeiling && free) let_out();
    if (m < kKeepOut && free) let_out();

    // 6. The string collider runs to the kite.
    stretch_string(box, Distance_Val);

    // 7. Face the anchor; the roll set by the routine stays.
    if (anchor) face_keeping_roll(t, anchor->transform(), facing_);
}

engine::Routine AI_Kite::Delay_AI_Flying() {
    engine::Random& rnd = world().random();

    RR = rnd.range_int(2, 3);
    co_await engine::wait_seconds(RR);

    Kite_Forward = false;
    Kite_Backward = true;
    RR = rnd.range_int(5, 7);
    co_await engine::wait_seconds(RR);

    Kite_Forward = false;
    Kite_Backward = false;
    RR = rnd.range_int(5, 8);
    co_await engine::wait_seconds(RR);

    Kite_Forward = false;
    Kite_Backward = true;
    RR = rnd.range_int(3, 4);
    co_await engine::wait_seconds(RR);

    // Upside down, the climb of a pull-in becomes a dive.
    Rotate_AI(180.0f);
    Kite_Forward = true;
    Kite_Backward = false;
    RR = rnd.range_int(5, 8);
    co_await engine::wait_seconds(RR);

    Rotate_AI(0.0f);
    Kite_Forward = false;
    Kite_Backward = false;
    RR = rnd.range_int(5, 8);
    co_await engine::wait_seconds(RR);

    Rotate_AI(0.0f);
    Kite_Forward = true;
    Kite_Backward = false;
    RR = rnd.range_int(2, 4);
    co_await engine::wait_seconds(RR);

    Rotate_AI(0.0f);
    Kite_Forward = false;
    Kite_Backward = false;
    start_routine(Delay_AI_Flying());
}
