#include "game/level/playarea.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/stored_math.h"

namespace {
constexpr double kCoinDelay = 0.9;  // the "+amount" pop-up shows first, the coins follow
}  // namespace

engine::Ref<PlayArea> PlayArea::instance;
float PlayArea::Cut_Kites = 0.0f;
int PlayArea::IS_Gameover = 0;
int PlayArea::IS_LVLComplete = 0;
bool PlayArea::IS_Comp_Fail = false;

void PlayArea::awake() { registration::scene_singleton(this); }

void PlayArea::start() {
    world().set_time_scale(1.0f);
    // The flags outlive the scene that set them; every level starts with them clear.
    Cut_Kites = 0.0f;
    IS_Gameover = 0;
    IS_LVLComplete = 0;
    IS_Comp_Fail = false;
}

void PlayArea::Give_MONEY_Increase(int amount) {
    if (auto* t = Money_GET_Animation_TXT.get()) {
        t->text = "+" + std::to_string(amount);
        t->game_object().set_active(true);
    }
    start_routine(Wait_For_Coin_INC(amount));
}

engine::Routine PlayArea::Wait_For_Coin_INC(int amount) {
    co_await engine::wait_seconds(kCoinDelay);
    stored::add_to(world().prefs(), keys::M_TOTAL_COINS, amount);
}
