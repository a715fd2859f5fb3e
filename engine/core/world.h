#pragma once
// The world: every object, the frame loop, time, scenes, delayed work and the services the
// scripts use. One thread; the order of a frame is written once, in World::step().
// The services live in their own modules and are held here only by slot: include the
// module of each one you use (engine/physics/physics.h for world.physics(), and so on).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioSystem;
class Device;
class Input;
class Physics;
class Prefs;
class RenderRegistry;
class TestDevice;
class UiSystem;
struct RenderSettings;

using SceneBuilder = std::function<void(World&)>;
// An object template: builds a hierarchy and returns its root.
using Template = std::function<GameObject*(World&)>;

// A scene load in the background. The switch waits for allow_scene_activation.
struct AsyncLoad {
    std::string scene;
    float progress = 0.0f;  // stops at 0.9 until activation is allowed
    bool allow_scene_activation = true;
    bool is_done = false;
};

constexpr double kDefaultFrameTime = 1.0 / 60.0;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects
    GameObject* create(std::string name, GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject* instantiate(const Template& t) { return instantiate(t, Vec3(0), identity_rotation()); }
    // Objects made inside a build get their awake once the whole build is done, so that the
    // builder can wire references first. Builds nest.
    void begin_build();
    void end_build();
    // Destroyed at the end of this frame, or after `seconds` of game time; earliest wins.
    void destroy(GameObject* obj);
    void destroy(GameObject* obj, double seconds);
    // First active object with that name, in the scene or among the surviving ones.
    GameObject* find(std::string_view name) const;
    std::size_t object_count() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- frame loop
    void step(double unscaled_dt = kDefaultFrameTime);
    void run_frames(int frames, double dt = kDefaultFrameTime);
    void run_seconds(double game_seconds, double dt = kDefaultFrameTime);

    double time() const { return time_; }
    float delta_time() const { return delta_time_; }
    double unscaled_time() const { return unscaled_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    std::uint64_t frame_count() const { return frame_count_; }

    // --- scenes
    void register_scene(std::string name, int build_index, SceneBuilder builder);
    // Replaces the current scene at the end of this frame. Unknown names are logged and ignored.
    void load_scene(std::string_view name);
    void load_scene(int build_index);
    std::shared_ptr<AsyncLoad> load_scene_async(std::string_view name);
    // Loads at once, outside a frame: for start-up and tests.
    bool load_scene_now(std::string_view name);
    const std::string& scene_name() const { return scene_name_; }
    int scene_build_index() const;
    bool has_scene(std::string_view name) const;

    // --- application events from the platform
    void send_application_focus(bool focused);
    void send_application_pause(bool paused);

    // --- services; each is defined in its own module and made on first use
    Log& log() { return log_; }
    Random& random() { return random_; }
    Input& input();
    AudioSystem& audio();
    Physics& physics();
    UiSystem& ui();
    RenderSettings& render_settings();
    RenderRegistry& render_registry();
    Prefs& prefs();  // an in-memory store until one is set
    void set_prefs(Prefs* p) { prefs_ = p; }
    Device& device();
    void set_device(Device* d) { device_ = d; }  // null restores the built-in TestDevice
    TestDevice& test_device();

    // The slot a module keeps its subsystem in, made on first use.
    template <class T>
    T& subsystem(SubsystemSlot slot) {
        auto& held = slots_[static_cast<std::size_t>(slot)];
        if (!held) held = std::make_unique<T>();
        return static_cast<T&>(*held);
    }

    // Called once a frame after destroys and scene loads; a backend draws here.
    std::function<void(World&)> render_hook;

    // Routines and delayed calls, for the behaviour side.
    void start_routine(Behaviour* owner, Routine r);
    void stop_routines(Behaviour* owner);
    int routine_count(const Behaviour* owner) const;
    void invoke(Behaviour* owner, std::string name, double seconds);
    bool is_invoking(const Behaviour* owner, std::string_view name) const;
    void cancel_invoke(const Behaviour* owner, std::string_view name);

private:
    friend class GameObject;
    friend class Behaviour;
    friend struct WaitEndOfFrame;
    struct RoutineSlot {
        Routine::Handle handle;
        Behaviour* owner;
        bool dead;
    };
    struct DelayedDestroy {
        Ref<GameObject> obj;
        double at;
    };
    struct Invocation {
        Ref<Behaviour> owner;
        std::string name;
        double at;
    };
    struct SceneEntry {
        std::string name;
        int build_index;
        SceneBuilder builder;
    };

    void run_starts();
    void run_updates();
    void resume_routines(WaitKind kind);
    void run_invokes();
    void apply_destroys();
    void apply_scene_load();
    void destroy_now(GameObject* obj);
    void register_behaviour(Behaviour* b) {
        behaviours_.push_back(b);
        updaters_.push_back(b);
    }
    void queue_start(Behaviour* b) { start_queue_.emplace_back(b); }
    void do_load(const SceneEntry& e);
    const SceneEntry* scene_entry(std::string_view name) const;
    void resume_slot(std::size_t i);
    void compact();
    void run_phase(FramePhase phase, double dt);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> updaters_;  // those that may have an update(), in the same order
    bool updates_to_drop_ = false;      // one turned out to have none
    std::vector<Ref<Behaviour>> start_queue_;
    std::vector<RoutineSlot> routines_;
    std::vector<Routine::Handle> running_;  // stack: a sequence may start another
    std::size_t end_of_frame_waits_ = 0;    // since the last end-of-frame pass
    std::vector<GameObject*> pending_build_;
    int build_depth_ = 0;
    std::vector<Ref<GameObject>> destroy_now_;
    std::vector<DelayedDestroy> destroy_later_;
    std::vector<Invocation> invocations_;
    std::vector<SceneEntry> scenes_;
    std::string scene_name_;
    std::string pending_scene_;
    std::shared_ptr<AsyncLoad> async_;
    bool dirty_ = false;
    std::uint64_t next_object_id_ = 1;

    double time_ = 0;
    double unscaled_time_ = 0;
    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    float time_scale_ = 1.0f;
    std::uint64_t frame_count_ = 0;

    Log log_;
    Random random_;
    std::array<std::unique_ptr<Subsystem>, static_cast<std::size_t>(SubsystemSlot::Count)> slots_;
    Prefs* prefs_ = nullptr;    // set by the app; else the in-memory store in the Prefs slot
    Device* device_ = nullptr;  // set by the app; else the TestDevice in the Device slot
};

}  // namespace engine
