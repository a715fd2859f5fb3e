#pragma once
// Box colliders with trigger-enter reports, and rigid bodies with gravity.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override = default;
    bool is_trigger = false;
    std::uint64_t collider_id() const { return id_; }

private:
    friend class Physics;
    void attached() override;
    void detached() override;
    std::uint64_t id_ = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
};

class Rigidbody : public Component {
public:
    bool use_gravity = true;
    bool is_kinematic = false;
    float mass = 1.0f;
    float drag = 0.0f;
    Vec3 velocity{0, 0, 0};

private:
    void attached() override;
    void detached() override;
};

// An oriented box in world space.
struct WorldBox {
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;
};
WorldBox world_box(const BoxCollider& box);
// Separating-axis test; a box with any zero (or negative) extent overlaps nothing.
bool boxes_overlap(const WorldBox& a, const WorldBox& b);

class Physics {
public:
    static constexpr float kGravity = -9.81f;

    void add(Collider* c);
    void remove(Collider* c);
    void add(Rigidbody* b);
    void remove(Rigidbody* b);

    // Moves bodies, then reports each trigger overlap that began this step, once.
    void step(float dt);
    std::size_t collider_count() const { return colliders_.size(); }

private:
    // Each collider with its box, if it is one: known when it joins, not asked every step.
    struct Member {
        Collider* c;
        const BoxCollider* box;
    };
    std::vector<Member> colliders_;
    std::vector<Rigidbody*> bodies_;
    struct Entry {
        Collider* c;
        WorldBox box;
        Vec3 lo, hi;
        Vec3 long_half;       // half the box's longest axis
        float radius, reach;  // of the capsule round that axis that holds the box
    };
    std::vector<Entry> live_;              // reused each step
    std::vector<std::size_t> order_;       // live_ sorted along the sweep axis
    std::vector<std::uint64_t> touching_;  // sorted pair keys overlapping last step
    std::vector<std::uint64_t> now_;
    std::uint64_t next_id_ = 1;
};

}  // namespace engine
