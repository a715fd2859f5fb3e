#pragma once
// A named thing in the scene with a transform, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }

    // A number the physics groups colliders by (which layers meet is the physics' to say).
    static constexpr int kLayerCount = 32;
    int layer() const { return layer_; }
    // Refuses, and keeps the layer it has, outside 0 to kLayerCount - 1.
    bool set_layer(int l) {
        if (l < 0 || l >= kLayerCount) return false;
        layer_ = l;
        return true;
    }

    bool active_self() const { return active_self_; }
    // Kept on the object (every collider, renderer and script asks each frame): set again
    // whenever it or an object above it is switched on or off or it changes parent.
    bool active_in_hierarchy() const { return active_in_tree_; }
    void set_active(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    GameObject* parent() const;

    // Survives scene loads (applies to the object's whole hierarchy, through its root).
    void dont_destroy_on_load();
    bool survives_scene_load() const;

    template <class T, class... Args>
    T* add_component(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* get_component() const {
        for (auto& c : components_) {
            // A final class has no kin to search for: its exact type is the whole question.
            if constexpr (std::is_final_v<T>) {
                if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; includes inactive children.
    template <class T>
    T* get_component_in_children() const {
        if (auto* t = get_component<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->game_object().template get_component_in_children<T>()) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->game_object().get_components_in_children(out);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool live() const { return live_; }

private:
    friend class World;
    friend class Behaviour;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    // Runs enable/disable/awake transitions for this object and its children.
    void sync_tree();
    // Works active_in_hierarchy out again from the parent's, and down the children it changes.
    void refresh_active_in_tree();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_tree_ = true;
    bool live_ = false;  // awake has been offered (the build that made it has finished)
    bool destroying_ = false;
    bool dont_destroy_ = false;
    std::uint64_t id_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
