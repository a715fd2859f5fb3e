#pragma once
// A script attached to a game object, with the lifecycle hooks the frame loop calls.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override = default;

    // Hooks. awake: the object comes into being (scene load, instantiation, first activation);
    // on_enable: each time it becomes enabled; start: once, before the first update.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // A behaviour that leaves update() as it is here is not walked again once it has run it:
    // most of a scene's behaviours have no update, and the frame need not ask them every time.
    // An override must not call this one.
    virtual void update();
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_application_focus(bool /*focused*/) {}
    virtual void on_application_pause(bool /*paused*/) {}

    void set_enabled(bool on) override;
    // Enabled, object active in the hierarchy, and alive in the world.
    bool is_active_and_enabled() const { return notified_enabled_; }
    bool started() const { return started_; }

    // Runs the routine at once up to its first wait. It ends when it returns, when
    // stop_routines() is called, or when this object is deactivated or destroyed.
    void start_routine(Routine routine);
    void stop_routines();
    int running_routines() const;

    // Calls the member registered under `name` after `seconds` of game time.
    void invoke(std::string_view name, double seconds);
    bool is_invoking(std::string_view name) const;
    void cancel_invoke(std::string_view name);

    float delta_time() const;
    double time() const;

protected:
    void register_invokable(std::string name, std::function<void()> fn);

private:
    friend class GameObject;
    friend class World;
    // Brings the lifecycle state in line with the object's and the flag's state.
    void sync_state();
    bool awoken_ = false;
    bool started_ = false;
    bool notified_enabled_ = false;
    bool notified_active_ = false;
    bool has_update_ = true;  // until the base update() runs
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace engine
