/*
 * Enabling starts a timed routine that deactivates the object itself, so the next enabling begins
 * a fresh wait.
 */
#include "game/shell/dialog_auto_close.h"

#include "engine/core/game_object.h"

namespace {
constexpr double kShowFor = 1.5;
}

void Dialog_Auto_Close::on_enable() { start_routine(Wait_For_Close_ADS_Dialog()); }

engine::Routine Dialog_Auto_Close::Wait_For_Close_ADS_Dialog() {
    co_await engine::wait_seconds(kShowFor);
    game_object().set_active(false);
}
