/*
 * Runs a scene: owns its objects, steps them frame by frame, and drives their sequences, delayed
 * calls and scene changes. destroy, load_scene and invoke only record a request, which step
 * carries out at a fixed point of the frame. destroy_now marks objects and components dead but
 * leaves them in memory; compact then drops the raw pointers to them and frees them. Objects made
 * between begin_build and end_build are held back until the outermost build closes. Callbacks can
 * add to the lists being walked, so such loops go by index or work on a list swapped out first.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Scaled waits compare against accumulated time; allow for rounding of many small steps.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

World::World() = default;

World::~World() {
    // Sequences first: their frames may refer to behaviours.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    for (auto& o : objects_) {
        // Components are detached while all objects still exist. Unlike destroy_now, this loop
        // does not itself call on_disable or on_destroy.
        o->destroying_ = true;
        for (auto& c : o->components_) c->detached();
    }
    // These lists hold raw pointers into the objects, so they are emptied before the objects are
    // freed.
    behaviours_.clear();
    updaters_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------- objects

GameObject* World::create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    raw->id_ = next_object_id_++;
    objects_.push_back(std::move(obj));
    // false keeps the local values as they are, so they now count relative to the parent.
    if (parent) raw->transform_.set_parent(&parent->transform_, false);
    // Inside a build the object is not live yet, and find() passes over it until end_build.
    if (build_depth_ > 0) {
        pending_build_.push_back(raw);
    } else {
        raw->live_ = true;
    }
    return raw;
}

// Builds nest: each call needs its own end_build, and only the one that brings the depth back to 0
// releases the pending objects.
void World::begin_build() { ++build_depth_; }

void World::end_build() {
    if (build_depth_ == 0) return;
    if (--build_depth_ > 0) return;
    // Swapped out because sync_state may run code that builds more objects; those gather in a
    // fresh list with its own end_build.
    std::vector<GameObject*> pending;
    pending.swap(pending_build_);
    // All become live before the first is synced, so a behaviour waking up can already find() the
    // others of the same build.
    for (GameObject* o : pending) o->live_ = true;
    for (GameObject* o : pending) {
        if (!o->is_alive() || o->destroying_) continue;
        // By index: a behaviour synced here may add components, which can move the vector's
        // storage.
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) b->sync_state();
    }
}

// position and rotation are in world space. They are set before end_build, so behaviours wake with
// the object already in place. A template that returns null still closes its build.
GameObject* World::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    if (!t) return nullptr;
    begin_build();
    GameObject* root = t(*this);
    if (root) {
        if (parent) root->transform_.set_parent(&parent->transform_, false);
        // Comes after parenting, so the parent's pose is taken out: under an unturned, unscaled
        // parent at (10, 0, 0), a position of (12, 0, 0) is kept as local (2, 0, 0).
        root->transform_.set_position(position);
        root->transform_.set_rotation(rotation);
    }
    end_build();
    return root;
}

void World::destroy(GameObject* obj) {
    if (!obj || !obj->is_alive()) return;
    // The object stays alive until apply_destroys. Asking twice does no harm: the list holds weak
    // handles, and the second tests absent once the first has been served.
    destroy_now_.emplace_back(obj);
}

void World::destroy(GameObject* obj, double seconds) {
    if (!obj || !obj->is_alive()) return;
    if (seconds <= 0) {
        destroy(obj);
        return;
    }
    // Counted in scaled time, so the delay stands still while time_scale is 0.
    const double at = time_ + seconds;
    // One entry per object. At time 10, a delay of 5 gives 15; a further one of 2 brings it down
    // to 12, and one of 8 would leave it there.
    for (auto& d : destroy_later_)
        if (d.obj.get() == obj) {
            d.at = std::min(d.at, at);  // the earliest request wins
            return;
        }
    destroy_later_.push_back({Ref<GameObject>(obj), at});
}

// Among equal names the object created first wins, as objects_ keeps creation order. Inactive
// objects are not found.
GameObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->live_ && !o->destroying_ && o->name_ == name && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

void World::destroy_now(GameObject* obj) {
    if (!obj || !obj->is_alive() || obj->destroying_) return;
    // Children go first, so a parent's on_destroy still sees a consistent world.
    auto kids = obj->transform_.children_;
    // Walks a copy, because each child erases itself from children_ as it goes.
    for (Transform* ch : kids) destroy_now(ch->owner_);

    // Set before any callback runs, so a nested destroy_now on the same object returns at the
    // check above.
    obj->destroying_ = true;
    for (std::size_t i = 0; i < obj->components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(obj->components_[i].get())) {
            // on_disable goes only to a behaviour that was told it was enabled, and on_destroy
            // below only to one that has been awoken. Its sequences end between the two.
            if (b->notified_enabled_) {
                b->notified_enabled_ = false;
                b->on_disable();
            }
            stop_routines(b);
            if (b->awoken_) b->on_destroy();
        }
    }
    // A second pass, so every component is still alive while the on_destroy calls above run and
    // may reach for its siblings.
    for (auto& c : obj->components_) {
        c->detached();
        c->mark_dead();
    }
    // A parent that outlives this object must not keep a pointer to its transform.
    if (obj->transform_.parent_) {
        auto& sib = obj->transform_.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform_), sib.end());
        obj->transform_.parent_ = nullptr;
        obj->refresh_active_in_tree();
    }
    obj->mark_dead();
    // Memory is kept until compact, so the raw pointers in behaviours_ and updaters_ can still be
    // asked is_alive().
    dirty_ = true;
}

void World::compact() {
    if (!dirty_) return;
    dirty_ = false;
    const auto dead = [](Behaviour* b) { return !b->is_alive(); };
    // Both behaviour lists go before objects_: the test reads the behaviours, which are freed
    // along with their objects.
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return !o->is_alive(); }),
                   objects_.end());
}

// ---------------------------------------------------------------- frame loop
//
// One frame, in this order:
//   1. time advances (scaled by time_scale);
//   2. start() of behaviours enabled since the last frame;
//   3. physics: bodies move, trigger enters are reported;
//   4. input: pointer and key events go to widgets (button and slider handlers run);
//   5. update() of every enabled, started behaviour;
//   6. timed sequences whose wait is over resume, delayed calls run;
//   7. destroys take effect, then a requested scene load replaces the scene;
//   8. audio advances, the frame is drawn (render_hook);
//   9. end-of-frame waits resume.
void World::step(double unscaled_dt) {
    // A negative step counts as no time, but still as a frame.
    if (unscaled_dt < 0) unscaled_dt = 0;
    ++frame_count_;
    unscaled_delta_time_ = static_cast<float>(unscaled_dt);
    unscaled_time_ += unscaled_dt;
    const double scaled = unscaled_dt * time_scale_;
    delta_time_ = static_cast<float>(scaled);
    time_ += scaled;

    run_starts();
    run_phase(FramePhase::Physics, delta_time_);
    run_phase(FramePhase::Input, scaled);
    run_updates();
    resume_routines(WaitKind::Seconds);
    run_invokes();
    apply_destroys();
    apply_scene_load();
    // Follows both the destroys and the scene load, so one sweep frees what either of them ended.
    compact();
    run_phase(FramePhase::Audio, unscaled_dt);
    if (render_hook) render_hook(*this);
    resume_routines(WaitKind::EndOfFrame);
}

// Subsystems not made yet have nothing to do this frame.
void World::run_phase(FramePhase phase, double dt) {
    for (auto& s : slots_)
        if (s) s->frame(phase, *this, dt);
}

void World::run_frames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

// Counts scaled time and returns early if a step would not advance it, as when a script sets
// time_scale to 0; the loop would never end otherwise.
void World::run_seconds(double game_seconds, double dt) {
    // The slack avoids an extra step: ten steps of 0.1 add up to just under 1.0, which would
    // otherwise call for an eleventh.
    const double end = time_ + game_seconds - kTimeEpsilon;
    while (time_ < end && dt * time_scale_ > 0) step(dt);
}

void World::run_starts() {
    if (start_queue_.empty()) return;
    std::vector<Ref<Behaviour>> queue;
    // A behaviour queued by one of these start() calls lands in the emptied queue and starts next
    // frame.
    queue.swap(start_queue_);
    for (auto& r : queue) {
        Behaviour* b = r.get();
        // Skips a behaviour that has died, was queued twice, or was disabled after it was queued.
        if (!b || b->started_ || !b->notified_enabled_) continue;
        b->started_ = true;
        b->start();
    }
}

void World::run_updates() {
    // Behaviours added during the loop are not started yet, so they are skipped by the flag.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b->notified_enabled_ && b->started_ && b->is_alive()) b->update();
    }
    // Behaviours without has_update_ leave only after the loop, since erasing during it would
    // shift the indices.
    if (!updates_to_drop_) return;
    updates_to_drop_ = false;
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), [](Behaviour* b) { return !b->has_update_; }),
                    updaters_.end());
}

// ---------------------------------------------------------------- routines

void World::start_routine(Behaviour* owner, Routine r) {
    // The handle is now ours to destroy; the Routine no longer does it.
    Routine::Handle h = r.release();
    if (!h) return;
    if (!owner || !owner->notified_active_) {
        // An inactive object cannot run sequences.
        log_.write("Routine not started: its object is inactive");
        h.destroy();
        return;
    }
    // Must be set before the first resume, because the waits read the clock through it.
    h.promise().world = this;
    routines_.push_back({h, owner, false});
    // Runs the body up to its first wait before start_routine returns.
    resume_slot(routines_.size() - 1);
}

void World::resume_slot(std::size_t i) {
    Routine::Handle h = routines_[i].handle;
    // A stack, since a running sequence may start another. stop_routines looks here to tell which
    // frames are executing and must not be destroyed yet.
    running_.push_back(h);
    h.promise().wait = WaitKind::None;
    h.resume();
    running_.pop_back();
    // The vector may have grown during resume: index again.
    RoutineSlot& slot = routines_[i];
    // Either the sequence was stopped while it ran, or it finished. A finished one stays suspended
    // at its end, so its frame has to be destroyed by hand.
    if (slot.dead || h.done()) {
        h.destroy();
        slot.handle = {};
        slot.dead = true;
    }
}

void World::resume_routines(WaitKind kind) {
    if (kind == WaitKind::EndOfFrame) {
        // Few sequences wait for the end of a frame: most frames need not look at them all twice.
        if (end_of_frame_waits_ == 0) return;
        // Cleared before resuming, so a sequence that waits for the end of a frame again is
        // counted for the next one.
        end_of_frame_waits_ = 0;
    }
    // Sequences started during this pass have already run to their first wait and are not looked
    // at until a later pass.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        auto& p = routines_[i].handle.promise();
        bool due = false;
        // This pass serves next-frame waits too. One made during frame 7 is due at frame 8, so it
        // is not resumed by the pass that ends frame 7's updates.
        if (kind == WaitKind::Seconds) {
            if (p.wait == WaitKind::Seconds) due = time_ + kTimeEpsilon >= p.resume_at;
            else if (p.wait == WaitKind::NextFrame) due = frame_count_ >= p.resume_frame;
        } else if (kind == WaitKind::EndOfFrame) {
            due = p.wait == WaitKind::EndOfFrame && frame_count_ >= p.resume_frame;
        }
        if (due) resume_slot(i);
    }
    if (!running_.empty()) return;  // never reshuffle under a running sequence
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.dead; }),
                    routines_.end());
}

void World::stop_routines(Behaviour* owner) {
    for (auto& s : routines_) {
        if (s.dead || s.owner != owner) continue;
        // Only marked here, as resume_routines may be walking the list; it erases dead slots once
        // nothing is running.
        s.dead = true;
        if (std::find(running_.begin(), running_.end(), s.handle) != running_.end())
            continue;  // destroyed once it suspends
        s.handle.destroy();
        s.handle = {};
    }
}

int World::routine_count(const Behaviour* owner) const {
    int n = 0;
    for (auto& s : routines_) n += (!s.dead && s.owner == owner) ? 1 : 0;
    return n;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // Counts from the time of the current frame, not from the previous deadline. With steps of
    // 0.4, a 1 second wait made at 0 resumes at 1.2, and a second one is then due at 2.2.
    p.resume_at = p.world->time() + seconds;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.resume_frame = p.world->frame_count() + 1;
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    // The current frame, so a wait made during update() resumes at the end of that same frame.
    p.resume_frame = p.world->frame_count();
    ++p.world->end_of_frame_waits_;
}

// ---------------------------------------------------------------- delayed calls

void World::invoke(Behaviour* owner, std::string name, double seconds) {
    // The name is looked up only when the call falls due, so an unknown one is logged then. A
    // negative delay counts as 0, and repeated requests each make their own call.
    invocations_.push_back({Ref<Behaviour>(owner), std::move(name), time_ + std::max(0.0, seconds)});
}

bool World::is_invoking(const Behaviour* owner, std::string_view name) const {
    for (auto& inv : invocations_)
        if (inv.owner.get() == owner && inv.name == name) return true;
    return false;
}

void World::cancel_invoke(const Behaviour* owner, std::string_view name) {
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [&](const Invocation& i) { return i.owner.get() == owner && i.name == name; }),
                       invocations_.end());
}

void World::run_invokes() {
    if (invocations_.empty()) return;
    // Due calls are moved out before any runs, so a function may invoke() again without upsetting
    // the loop; even with no delay, that call waits for the next frame.
    std::vector<Invocation> due;
    for (auto it = invocations_.begin(); it != invocations_.end();) {
        if (!it->owner) {
            it = invocations_.erase(it);
        } else if (time_ + kTimeEpsilon >= it->at) {
            due.push_back(std::move(*it));
            it = invocations_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& inv : due) {
        Behaviour* b = inv.owner.get();
        // Tested just before each call, as an earlier one may have ended or switched off the
        // owner. A call due while the object is inactive is dropped, not postponed.
        if (!b || !b->game_object().active_in_hierarchy()) continue;
        bool found = false;
        for (auto& [n, fn] : b->invokables_)
            if (n == inv.name) {
                found = true;
                fn();
                break;
            }
        if (!found) log_.write("Invoke: no method named " + inv.name);
    }
}

// ---------------------------------------------------------------- destroys and scenes

void World::apply_destroys() {
    std::vector<Ref<GameObject>> now;
    // A destroy() made from on_destroy goes into the emptied list and takes effect next frame.
    now.swap(destroy_now_);
    for (auto it = destroy_later_.begin(); it != destroy_later_.end();) {
        if (!it->obj) {
            it = destroy_later_.erase(it);
        } else if (time_ + kTimeEpsilon >= it->at) {
            now.push_back(it->obj);
            it = destroy_later_.erase(it);
        } else {
            ++it;
        }
    }
    // An object listed twice, or already gone along with its parent, tests absent here and is
    // skipped.
    for (auto& r : now)
        if (GameObject* o = r.get()) destroy_now(o);
}

void World::register_scene(std::string name, int build_index, SceneBuilder builder) {
    for (auto& s : scenes_)
        if (s.name == name) {
            // Registering a known name replaces its entry in place, so names stay unique.
            s.build_index = build_index;
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back({std::move(name), build_index, std::move(builder)});
}

const World::SceneEntry* World::scene_entry(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

bool World::has_scene(std::string_view name) const { return scene_entry(name) != nullptr; }

int World::scene_build_index() const {
    const SceneEntry* e = scene_entry(scene_name_);
    return e ? e->build_index : -1;
}

void World::load_scene(std::string_view name) {
    if (!scene_entry(name)) {
        log_.write("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    // Only remembered: the change comes near the end of step, and the last request before then
    // wins.
    pending_scene_ = std::string(name);
}

void World::load_scene(int build_index) {
    for (auto& s : scenes_)
        if (s.build_index == build_index) {
            pending_scene_ = s.name;
            return;
        }
    log_.write("No scene with build number " + std::to_string(build_index));
}

std::shared_ptr<AsyncLoad> World::load_scene_async(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene = std::string(name);
    if (!scene_entry(name)) {
        log_.write("Scene '" + std::string(name) + "' is not registered");
        // An unknown scene still yields an operation, already done, so callers need not test for
        // null.
        op->is_done = true;
        return op;
    }
    // There is one slot: a newer request takes the place of the one before it, which then stops
    // advancing.
    async_ = op;
    return op;
}

// Loads at once, so call it outside step: compact shrinks the lists that run_updates and others
// walk up to a size taken beforehand.
bool World::load_scene_now(std::string_view name) {
    const SceneEntry* e = scene_entry(name);
    if (!e) return false;
    SceneEntry copy = *e;  // the builder may register scenes
    do_load(copy);
    compact();
    return true;
}

void World::do_load(const SceneEntry& e) {
    // Roots that do not survive go, with their children.
    std::vector<Ref<GameObject>> doomed;
    // Gathered first, because on_destroy may create objects and so grow objects_.
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->dont_destroy_ && o->is_alive()) doomed.emplace_back(o.get());
    for (auto& r : doomed)
        if (GameObject* o = r.get()) destroy_now(o);
    destroy_later_.erase(
        std::remove_if(destroy_later_.begin(), destroy_later_.end(), [](const DelayedDestroy& d) { return !d.obj; }),
        destroy_later_.end());
    // Changed after the old scene's on_destroy calls and before the builder, so each sees its own
    // scene's name. The whole scene is then one build.
    scene_name_ = e.name;
    begin_build();
    e.builder(*this);
    end_build();
}

void World::apply_scene_load() {
    if (async_) {
        auto op = async_;
        // From 0 it goes 0.3, 0.6, 0.9 over three frames, then holds at 0.9 until
        // allow_scene_activation is set.
        if (op->progress < 0.9f) op->progress = std::min(0.9f, op->progress + 0.3f);
        if (op->progress >= 0.9f && op->allow_scene_activation) {
            // The slot and any plain load request are cleared before the builder runs, so a load
            // the builder itself asks for is kept for a later frame.
            async_.reset();
            if (const SceneEntry* e = scene_entry(op->scene)) {
                SceneEntry copy = *e;
                pending_scene_.clear();
                do_load(copy);
            }
            op->progress = 1.0f;
            op->is_done = true;
            return;
        }
    }
    if (pending_scene_.empty()) return;
    std::string name;
    // Emptied before loading for the same reason: a load_scene from the builder stays pending for
    // the next frame.
    name.swap(pending_scene_);
    if (const SceneEntry* e = scene_entry(name)) {
        SceneEntry copy = *e;
        do_load(copy);
    }
}

// ---------------------------------------------------------------- app events

void World::send_application_focus(bool focused) {
    // Behaviours added by a handler are not told of this change.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->is_alive() && b->notified_enabled_) b->on_application_focus(focused);
    }
}

void World::send_application_pause(bool paused) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Destroyed behaviours stay listed until compact, hence the alive test; disabled ones are
        // not told.
        if (b->is_alive() && b->notified_enabled_) b->on_application_pause(paused);
    }
}

}  // namespace engine
