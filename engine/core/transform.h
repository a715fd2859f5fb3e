#pragma once
// Position, rotation and scale in a parent-child hierarchy. The world pose is worked out from
// the parent's when first asked for and kept until this object or one above it moves, turns,
// rescales or changes parent: scripts ask for world poses many times a frame, and most objects
// do not move between the asks.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    // Setting what is already there leaves the kept poses (and the children's) as they are:
    // scripts set a facing or a place every frame that often has not changed.
    void set_local_position(Vec3 p) {
        if (p == local_position_) return;
        local_position_ = p;
        shifted();
    }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat q) { keep_local_rotation(glm::normalize(q)); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) {
        if (s == local_scale_) return;
        local_scale_ = s;
        turned();
    }
    Vec3 local_euler_angles() const { return engine::euler_angles(local_rotation_); }
    void set_local_euler_angles(Vec3 e) { set_local_rotation(euler(e)); }

    Vec3 position() const { return origin(); }
    void set_position(Vec3 world);
    Quat rotation() const { return turn().rotation; }
    void set_rotation(Quat world);
    Vec3 euler_angles() const { return engine::euler_angles(rotation()); }
    void set_euler_angles(Vec3 e) { set_rotation(euler(e)); }
    Vec3 lossy_scale() const { return turn().scale; }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    // Moves along the object's own axes (rotation only, scale ignored).
    void translate(Vec3 v);
    void translate_world(Vec3 v) { set_position(position() + v); }
    // Turns about the object's own axes by Euler angles.
    void rotate(Vec3 euler_deg) { set_local_rotation(local_rotation_ * euler(euler_deg)); }
    void look_at(Vec3 target, Vec3 up = kUp) { set_rotation(look_rotation(target - position(), up)); }

    Vec3 transform_point(Vec3 local) const { return pose().linear * local + pose().origin; }
    // A zero scale anywhere above flattens that axis to 0 rather than dividing by it.
    Vec3 inverse_transform_point(Vec3 world) const { return inverse().linear * world + inverse().origin; }
    Mat4 local_to_world() const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as a designer dragging objects would expect.
    void set_parent(Transform* parent, bool world_position_stays = true);
    const std::vector<Transform*>& children() const { return children_; }
    Transform* root();
    // Moves on when this object or one above it moves, turns, rescales or changes parent after
    // the world pose was last worked out: whatever was made from the pose while the number stays
    // the same still holds. It says nothing compared with another object's.
    std::uint32_t pose_version() const { return pose_version_; }
    Transform* find_child(std::string_view name) const;

private:
    friend class GameObject;
    friend class World;

    // Local to world (scale, rotation and position of the whole chain).
    struct Pose {
        glm::mat3 linear{1.0f};
        Vec3 origin{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    // World to local; asked for far less often, so kept apart and worked out on its own.
    struct Inverse {
        glm::mat3 linear{1.0f};
        Vec3 origin{0, 0, 0};
    };
    const Pose& pose() const {
        if (stale_) refresh();
        else if (origin_stale_) refresh_origin();
        return pose_;
    }
    // The world turn and scale alone: a kite facing its anchor asks its own turn every frame,
    // and nothing in the logic needs the matrix that goes with it.
    const Pose& turn() const {
        if (turn_stale_) refresh_turn();
        return pose_;
    }
    // Our own turn or scale does not move our origin: asking where we are after turning costs
    // nothing, and only a turn above (or a move) sends us to the parent for it.
    Vec3 origin() const {
        if (origin_stale_) refresh_origin();
        return pose_.origin;
    }
    const Inverse& inverse() const {
        if (inverse_stale_) refresh_inverse();
        return inverse_;
    }
    void keep_local_rotation(Quat q) {
        if (q == local_rotation_) return;
        local_rotation_ = q;
        turned();
    }
    void refresh() const;
    void refresh_turn() const;
    void refresh_origin() const;
    void refresh_inverse() const;
    // Whatever is stale here is stale in every child too, so marking stops where it finds that.
    // moved: all of our pose (something above changed); turned: our own turn or scale, so all
    // but our origin, and all of the children's; shifted: a move, so only origins, ours and below.
    void moved();
    void turned();
    void shifted();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    mutable Pose pose_;
    mutable Inverse inverse_;
    mutable bool stale_ = true;       // the matrix (and the rest with it)
    mutable bool turn_stale_ = true;  // rotation and scale; never fresher than stale_ says
    mutable bool origin_stale_ = true;
    mutable bool inverse_stale_ = true;
    std::uint32_t pose_version_ = 0;
};

}  // namespace engine
