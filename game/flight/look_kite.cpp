#include "game/flight/look_kite.h"

void Look_Kite::update() {
    engine::GameObject* target = Look_Obj.get();
    if (!target) return;
    // The look depends on the direction alone, not on the turn it starts from.
    engine::Transform& t = transform();
    const engine::Vec3 aim = target->transform().position();
    const engine::Vec3 direction = aim - t.position();
    const engine::Quat from = engine::identity_rotation();
    if (facing_.holds(t, from, direction)) return;
    t.look_at(aim, engine::kUp);
    facing_.keep(t, from, direction);
}
