#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::refresh_active_in_tree() {
    const Transform* up = transform_.parent_;
    const bool on = active_self_ && (!up || up->owner_->active_in_tree_);
    // Each child already agrees with what we were, so nothing below changes if we do not.
    if (on == active_in_tree_) return;
    active_in_tree_ = on;
    for (Transform* ch : transform_.children_) ch->owner_->refresh_active_in_tree();
}

GameObject* GameObject::parent() const { return transform_.parent_ ? transform_.parent_->owner_ : nullptr; }

void GameObject::set_active(bool on) {
    if (active_self_ == on) return;
    active_self_ = on;
    // The whole tree is right before any hook runs, whatever it asks of whom.
    refresh_active_in_tree();
    sync_tree();
}

void GameObject::dont_destroy_on_load() { transform_.root()->owner_->dont_destroy_ = true; }

bool GameObject::survives_scene_load() const {
    const Transform* t = &transform_;
    while (t->parent_) t = t->parent_;
    return t->owner_->dont_destroy_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    raw->attached();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        world_->register_behaviour(b);
        if (live_) b->sync_state();
    }
}

void GameObject::sync_tree() {
    if (!live_) return;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) b->sync_state();
    auto kids = transform_.children_;
    for (Transform* ch : kids) ch->owner_->sync_tree();
}

}  // namespace engine
