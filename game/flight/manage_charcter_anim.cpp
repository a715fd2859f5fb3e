#include "game/flight/manage_charcter_anim.h"

#include "engine/core/world.h"

namespace {
void activate(const std::vector<engine::Ref<engine::GameObject>>& list, int i) {
    // A list shorter than the draw simply shows nobody for that index.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return;
    if (engine::GameObject* o = list[static_cast<std::size_t>(i)].get()) o->set_active(true);
}
}  // namespace

void Manage_Charcter_Anim::start() {
    activate(Char_Clap, world().random().range_int(0, 1));
    activate(Char_HandUp, world().random().range_int(0, 3));
}
