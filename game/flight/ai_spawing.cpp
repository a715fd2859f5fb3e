#include "game/flight/ai_spawing.h"

#include "game/level/playarea.h"

namespace {
constexpr int kRespawnWaitLeast = 10;  // whole seconds between checks for a missing rival
constexpr int kRespawnWaitMost = 14;

engine::GameObject* spawn(AI_Spawing& point) {
    const engine::Transform& t = point.transform();
    return point.world().instantiate(point.kite_template, t.position(), t.rotation());
}
}  // namespace

void AI_Spawing::start() {
    clone_TEMP = spawn(*this);
    start_routine(Delay_AI_Respan());
}

engine::Routine AI_Spawing::Delay_AI_Respan() {
    if (PlayArea::IS_Comp_Fail) co_return;
    co_await engine::wait_seconds(world().random().range_int(kRespawnWaitLeast, kRespawnWaitMost));
    // A check already waiting when the level ends still runs; only new cycles stop.
    if (!clone_TEMP.get()) clone_TEMP = spawn(*this);
    start_routine(Delay_AI_Respan());
}
