#include "game/flight/look_kite.h"

void Look_Kite::update() {
    engine::GameObject* target = Look_Obj.get();
    if (!target) return;
    // As look_at turns it; the facing depends on the direction alone.
    engine::Transform& t = transform();
    const engine::Vec3 direction = target->transform().position() - t.position();
    const engine::Quat from = engine::identity_rotation();
    if (facing_.holds(t, from, direction)) return;
    t.set_rotation(engine::look_rotation(direction, engine::kUp));
    facing_.keep(t, from, direction);
}
