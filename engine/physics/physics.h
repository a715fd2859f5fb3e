#pragma once
// Box colliders with trigger-enter reports, and rigid bodies with gravity.
#include <array>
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
    static constexpr int kLayerCount = 32;  // as many as GameObject::kLayerCount

    Physics() { meets_.fill(~std::uint32_t{0}); }

    void add(Collider* c);
    void remove(Collider* c);
    void add(Rigidbody* b);
    void remove(Rigidbody* b);

    // Which layers (GameObject::layer) meet: every pair does until told otherwise. Colliders on
    // layers that do not meet are never paired, so they cost the step nothing; a pair that stops
    // meeting while it touches is forgotten, and reports an enter again if it meets once more.
    // Out-of-range layers are refused.
    bool set_layers_meet(int a, int b, bool meet);
    bool layers_meet(int a, int b) const;

    // Moves bodies, then reports each trigger overlap that began this step, once.
    void step(float dt);
    std::size_t collider_count() const { return colliders_.size(); }

private:
    struct Entry {
        Collider* c;
        WorldBox box;
        Vec3 lo, hi;
        Vec3 long_half;       // half the box's longest axis
        float radius, reach;  // of the capsule round that axis that holds the box
        int layer;
    };
    // Each collider with its box, if it is one: known when it joins, not asked every step. Its
    // entry is kept from the step it was worked out in while neither its pose nor its box has
    // changed since: a rival waiting between moves costs the step a copy.
    struct Member {
        Collider* c;
        const BoxCollider* box;
        Entry kept{};
        bool has_kept = false;
        std::uint32_t pose_version = 0;
        Vec3 center{0}, size{0};  // the box's own, as the kept entry was made from them
    };
    const Entry* entry_of(Member& m);
    std::vector<Member> colliders_;
    std::vector<Rigidbody*> bodies_;
    struct Enter {
        std::size_t i, j;  // places in the collider list, first the earlier
        Ref<Collider> a, b;
    };
    void pair_up(std::size_t i, std::size_t j);
    void sweep_within(std::size_t begin, std::size_t end);
    void sweep_between(std::size_t a_begin, std::size_t a_end, std::size_t b_begin, std::size_t b_end);

    std::array<std::uint32_t, kLayerCount> meets_;  // bit b of meets_[a]: layers a and b meet
    std::vector<Entry> live_;                       // reused each step, as are the lists below
    std::vector<std::size_t> order_;                // live_ by layer, then along the sweep axis
    struct Span {
        int layer;
        std::size_t begin, end;  // in order_
    };
    std::vector<Span> spans_;
    int axis_ = 0;
    std::vector<std::uint64_t> touching_;  // sorted pair keys overlapping last step
    std::vector<std::uint64_t> now_;
    std::vector<Enter> enters_;
    std::uint64_t next_id_ = 1;
};

}  // namespace engine
