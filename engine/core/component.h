#pragma once
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Something attached to a game object. The object owns it; game code keeps Ref<T>.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    virtual void set_enabled(bool on) { enabled_ = on; }

protected:
    // Called by the engine when the component joins and leaves the world, so that systems
    // (physics, audio, UI, render) can keep their own lists instead of searching each frame.
    virtual void attached() {}
    virtual void detached() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;

protected:
    bool enabled_ = true;
};

}  // namespace engine
