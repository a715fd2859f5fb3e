/*
 * Ties reward codes 1 to 6 to small grant functions in one constant table. The functions share a
 * signature so the table can hold them, which is why most take a world they do not use. Screens
 * are looked up when a grant runs, not when the table is built.
 */
#include "game/ads/reward_routes.h"

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/home/home_screen.h"
#include "game/home/special_reward_manager.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"

namespace reward_routes {

namespace {

constexpr int kMoneyReward = 1250;

void money(engine::World&) {
    if (auto* h = HomeScreen::instance.get()) h->Give_MONEY_Increase(kMoneyReward);
}

void skip_level(engine::World&) {
    if (auto* p = PlayArea::instance.get()) p->BT_SKIP_LVL();
}

void triple_reward(engine::World&) {
    if (auto* p = PlayArea::instance.get()) p->Video_Success_to_3X_Reward();
}

// One more video toward the kite the shop shows.
void video_kite(engine::World&) {
    if (auto* h = HomeScreen::instance.get()) h->Check_Reward_Success_AT_VideoDONE_For_KiteBUY();
}

void special_reward(engine::World&) {
    if (auto* s = Special_Reward_Manager::instance.get()) s->Video_Success_to_25X_Reward();
}

// The wheel asked: the sound manager grants the spin when it sees the video completed.
void free_spin(engine::World& w) { w.prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1); }

// Code 6 has null texts, so a caller must test `sdk_name` before building an event from a row.
constexpr Route kRoutes[] = {
    {1, money, "MONEY_RWD_DONE", "MONEY_VIDEO_DONE"},      {2, skip_level, "SKIP_RWD_DONE", "SKIP_VIDEO_DONE"},
    {3, video_kite, "KITE_RWD_DONE", "KITE_VIDEO_DONE"},   {4, triple_reward, "3X_RWD_DONE", "3X_VIDEO_DONE"},
    {5, special_reward, "25X_RWD_DONE", "25X_VIDEO_DONE"}, {6, free_spin, nullptr, nullptr},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Route> routes() { return kRoutes; }

}  // namespace reward_routes
