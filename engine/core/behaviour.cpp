/*
 * Keeps a behaviour's hooks in step with its object's state, and hands sequences, timed calls and
 * clock queries to the world. sync_state compares the present state with the notified_ flags and
 * calls hooks for the differences, so running it again without a change does nothing.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Behaviour::update() {
    has_update_ = false;
    world().updates_to_drop_ = true;
}

// On an inactive object this just records the flag; sync_state acts on it once the object becomes
// active.
void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    sync_state();
}

void Behaviour::sync_state() {
    GameObject& go = game_object();
    const bool active = go.live_ && !go.destroying_ && go.active_in_hierarchy();
    const bool was_active = notified_active_;
    notified_active_ = active;  // before the hooks, so awake and on_enable may start sequences
    if (active && !awoken_) {
        awoken_ = true;
        awake();
    }
    // awake() may have changed things; read again.
    const bool still_active = go.live_ && !go.destroying_ && go.active_in_hierarchy();
    notified_active_ = still_active;
    const bool want = still_active && enabled_;
    // The flag changes before the hook runs, so a hook that leads back into sync_state does not
    // trigger itself again.
    if (want != notified_enabled_) {
        notified_enabled_ = want;
        if (want) {
            on_enable();
            if (!started_) world().queue_start(this);
        } else {
            on_disable();
        }
    }
    // Depends on the object's activity, not on enabled_: disabling the behaviour alone leaves its
    // sequences running.
    if (was_active && !still_active) stop_routines();  // deactivation ends sequences
}

void Behaviour::start_routine(Routine routine) { world().start_routine(this, std::move(routine)); }
void Behaviour::stop_routines() { world().stop_routines(this); }
int Behaviour::running_routines() const { return world().routine_count(this); }

void Behaviour::invoke(std::string_view name, double seconds) { world().invoke(this, std::string(name), seconds); }
bool Behaviour::is_invoking(std::string_view name) const { return world().is_invoking(this, name); }
void Behaviour::cancel_invoke(std::string_view name) { world().cancel_invoke(this, name); }

// Registering a name again replaces its function, so a name has one entry.
void Behaviour::register_invokable(std::string name, std::function<void()> fn) {
    for (auto& [n, f] : invokables_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    invokables_.emplace_back(std::move(name), std::move(fn));
}

float Behaviour::delta_time() const { return world().delta_time(); }
double Behaviour::time() const { return world().time(); }

}  // namespace engine
