/*
 * A routine flips the target scale on every beat while update() eases towards it frame by frame.
 */
#include "game/shell/scale_animation.h"

#include "engine/core/game_object.h"

namespace {
constexpr float kEnlarged = 1.2f;
constexpr float kNormal = 1.0f;
constexpr float kEasePerFrame = 0.05f;  // per frame, not per second
constexpr double kBeat = 0.4;
}  // namespace

void Scale_Animation::on_enable() { start_routine(Delay_Scale()); }

void Scale_Animation::start() {
    Start_Stop = true;
    Scale_Ani_Start();
}

void Scale_Animation::update() {
    const float target = Scaling ? kEnlarged : kNormal;
    const engine::Vec3 s = transform().local_scale();
    // Covers 5% of the remaining gap: from 1.0 towards 1.2 the scale goes to 1.01, then 1.0195.
    transform().set_local_scale(s + (engine::Vec3(target) - s) * kEasePerFrame);
}

void Scale_Animation::Scale_Ani_Start() {
    if (!Start_Stop) return;
    Start_Stop = false;
    start_routine(Delay_Scale());
}

void Scale_Animation::Scale_Ani_Stop() {
    Start_Stop = true;
    stop_routines();
    // A stop in the first half of a pulse would leave this true and hold the object enlarged;
    // cleared, update() eases it back to 1.
    Scaling = false;
}

engine::Routine Scale_Animation::Delay_Scale() {
    Scaling = true;
    co_await engine::wait_seconds(kBeat);
    Scaling = false;
    co_await engine::wait_seconds(kBeat);
    start_routine(Delay_Scale());
}
