#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void Transform::refresh() const {
    const glm::mat3 r = glm::mat3_cast(local_rotation_);
    auto safe_inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    const Vec3 inv_s(safe_inv(local_scale_.x), safe_inv(local_scale_.y), safe_inv(local_scale_.z));
    glm::mat3 rs, inv_rs;  // R * S, and S^-1 * R^T (kept as the transpose of R * S^-1)
    for (int i = 0; i < 3; ++i) {
        rs[i] = r[i] * local_scale_[i];
        inv_rs[i] = r[i] * inv_s[i];
    }
    inv_rs = glm::transpose(inv_rs);
    if (!parent_) {
        pose_.linear = rs;
        pose_.origin = local_position_;
        pose_.inv_linear = inv_rs;
        pose_.inv_origin = inv_rs * -local_position_;
        pose_.rotation = local_rotation_;
        pose_.scale = local_scale_;
    } else {
        const Pose& p = parent_->pose();
        pose_.linear = p.linear * rs;
        pose_.origin = p.linear * local_position_ + p.origin;
        pose_.inv_linear = inv_rs * p.inv_linear;
        pose_.inv_origin = inv_rs * (p.inv_origin - local_position_);
        pose_.rotation = glm::normalize(p.rotation * local_rotation_);
        pose_.scale = p.scale * local_scale_;
    }
    stale_ = false;
}

void Transform::moved() {
    if (stale_) return;
    stale_ = true;
    for (Transform* c : children_) c->moved();
}

Mat4 Transform::local_to_world() const {
    const Pose& p = pose();
    Mat4 m(p.linear);
    m[3] = Vec4(p.origin, 1);
    return m;
}

void Transform::set_position(Vec3 world) {
    local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
    moved();
}

void Transform::set_rotation(Quat world) {
    local_rotation_ = glm::normalize(parent_ ? glm::conjugate(parent_->rotation()) * world : world);
    moved();
}

void Transform::translate(Vec3 v) {
    // The world step is our world rotation of v; the parent's inverse takes it into the space
    // our position is kept in, whatever the scales and turns above. Only the parent's pose is
    // needed, and it rarely moves while we do.
    if (!parent_) {
        local_position_ += local_rotation_ * v;
    } else {
        const Pose& p = parent_->pose();
        local_position_ += p.inv_linear * (p.rotation * (local_rotation_ * v));
    }
    moved();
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
    moved();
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
