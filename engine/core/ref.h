#pragma once
// Weak handles. Game code never owns objects; it holds Ref<T>, which tests absent once the
// engine has destroyed the thing it points at.
#include <memory>

namespace engine {

struct Life {
    bool alive = true;
};
using LifeToken = std::shared_ptr<Life>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->life_token() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.unchecked()), life_(other.token()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    T* unchecked() const { return ptr_; }
    const LifeToken& token() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    LifeToken life_;
};

// Base of everything a Ref can point to.
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const LifeToken& life_token() const { return life_; }
    bool is_alive() const { return life_->alive; }

protected:
    void mark_dead() { life_->alive = false; }

private:
    LifeToken life_;
};

}  // namespace engine
