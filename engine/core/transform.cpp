#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

// Walked with quaternions rather than 4x4 matrices: scripts ask for world poses many times a
// frame, and this is most of what a frame of flight costs.
Vec3 Transform::transform_point(Vec3 local) const {
    const Vec3 p = local_position_ + local_rotation_ * (local_scale_ * local);
    return parent_ ? parent_->transform_point(p) : p;
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    const Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
    const Vec3 v = glm::conjugate(local_rotation_) * (p - local_position_);
    auto safe_div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safe_div(v.x, local_scale_.x), safe_div(v.y, local_scale_.y), safe_div(v.z, local_scale_.z)};
}

Mat4 Transform::local_to_world() const {
    const glm::mat3 r = glm::mat3_cast(local_rotation_);
    Mat4 m(1.0f);
    m[0] = Vec4(r[0] * local_scale_.x, 0);
    m[1] = Vec4(r[1] * local_scale_.y, 0);
    m[2] = Vec4(r[2] * local_scale_.z, 0);
    m[3] = Vec4(local_position_, 1);
    return parent_ ? parent_->local_to_world() * m : m;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 world) {
    local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
}

Quat Transform::rotation() const {
    Quat q = local_rotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->local_rotation_ * q;
    return parent_ ? glm::normalize(q) : q;
}

void Transform::set_rotation(Quat world) {
    local_rotation_ = glm::normalize(parent_ ? glm::conjugate(parent_->rotation()) * world : world);
}

void Transform::translate(Vec3 v) {
    // The world step is rotation() * v; in the parent's space that is our own rotation of v,
    // undone by the parent's scale. No world pose needs to be worked out.
    const Vec3 step = local_rotation_ * v;
    if (!parent_) {
        local_position_ += step;
        return;
    }
    const Vec3 ps = parent_->lossy_scale();
    auto safe_div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    local_position_ += Vec3(safe_div(step.x, ps.x), safe_div(step.y, ps.y), safe_div(step.z, ps.z));
}

Vec3 Transform::lossy_scale() const {
    return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
}

void Transform::set_parent(Transform* parent, bool world_position_stays) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    const Vec3 pos = position();
    const Quat rot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (world_position_stays) {
        set_position(pos);
        set_rotation(rot);
    }
    owner_->sync_tree();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::find_child(std::string_view name) const {
    for (Transform* c : children_)
        if (c->game_object().name() == name) return c;
    return nullptr;
}

}  // namespace engine
