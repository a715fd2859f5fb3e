#include "game/flight/look_kite.h"

void Look_Kite::update() {
    if (engine::GameObject* target = Look_Obj.get()) transform().look_at(target->transform().position(), engine::kUp);
}
