#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void Transform::refresh() const {
    const glm::mat3 r = glm::mat3_cast(local_rotation_);
    const glm::mat3 rs(r[0] * local_scale_.x, r[1] * local_scale_.y, r[2] * local_scale_.z);
    if (!parent_) {
        pose_ = {rs, local_position_, local_rotation_, local_scale_};
    } else {
        const Pose& p = parent_->pose();
        pose_.linear = p.linear * rs;
        pose_.origin = p.linear * local_position_ + p.origin;
        // A turn asked for since the last change is already here, made by the same sums.
        if (turn_stale_) {
            pose_.rotation = glm::normalize(p.rotation * local_rotation_);
            pose_.scale = p.scale * local_scale_;
        }
    }
    stale_ = false;
    turn_stale_ = false;
    origin_stale_ = false;
}

// The same sums as refresh makes for these two, so either way they come out the same.
void Transform::refresh_turn() const {
    if (!parent_) {
        pose_.rotation = local_rotation_;
        pose_.scale = local_scale_;
    } else {
        const Pose& p = parent_->turn();
        pose_.rotation = glm::normalize(p.rotation * local_rotation_);
        pose_.scale = p.scale * local_scale_;
    }
    turn_stale_ = false;
}

void Transform::refresh_origin() const {
    if (!parent_) {
        pose_.origin = local_position_;
    } else {
        const Pose& p = parent_->pose();
        pose_.origin = p.linear * local_position_ + p.origin;
    }
    origin_stale_ = false;
}

void Transform::refresh_inverse() const {
    // Undone level by level, as S^-1 R^T (p - t) down from the root: a zero scale flattens its
    // axis instead of dividing by it.
    auto safe_inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    const glm::mat3 r = glm::mat3_cast(local_rotation_);
    const glm::mat3 inv_rs = glm::transpose(
        glm::mat3(r[0] * safe_inv(local_scale_.x), r[1] * safe_inv(local_scale_.y), r[2] * safe_inv(local_scale_.z)));
    if (!parent_) {
        inverse_ = {inv_rs, inv_rs * -local_position_};
    } else {
        const Inverse& p = parent_->inverse();
        inverse_ = {inv_rs * p.linear, inv_rs * (p.origin - local_position_)};
    }
    inverse_stale_ = false;
}

void Transform::moved() {
    origin_stale_ = true;
    turned();
}

void Transform::turned() {
    // A child may have its turn fresh under a parent whose matrix is stale.
    if (stale_ && turn_stale_ && inverse_stale_) return;
    ++pose_version_;
    stale_ = true;
    turn_stale_ = true;
    inverse_stale_ = true;
    for (Transform* c : children_) c->moved();
}

void Transform::shifted() {
    // Stale alone (a turn of our own) kept our origin: a move has to mark it still.
    if (origin_stale_ && inverse_stale_) return;
    ++pose_version_;
    origin_stale_ = true;
    inverse_stale_ = true;
    for (Transform* c : children_) c->shifted();
}

Mat4 Transform::local_to_world() const {
    const Pose& p = pose();
    Mat4 m(p.linear);
    m[3] = Vec4(p.origin, 1);
    return m;
}

void Transform::set_position(Vec3 world) {
    set_local_position(parent_ ? parent_->inverse_transform_point(world) : world);
}

void Transform::set_rotation(Quat world) {
    keep_local_rotation(glm::normalize(parent_ ? glm::conjugate(parent_->rotation()) * world : world));
}

void Transform::translate(Vec3 v) {
    // The world step is our world rotation of v; the parent's inverse takes it into the space
    // our position is kept in, whatever the scales and turns above. Only the parent's pose is
    // needed, and it rarely moves while we do.
    if (!parent_) {
        local_position_ += local_rotation_ * v;
    } else {
        local_position_ += parent_->inverse().linear * (parent_->rotation() * (local_rotation_ * v));
    }
    shifted();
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
    owner_->refresh_active_in_tree();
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
