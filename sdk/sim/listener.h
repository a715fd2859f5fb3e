#pragma once
// A listener an SDK was handed. When it is a behaviour it is held by a weak reference, so an
// answer for a listener that has been destroyed is dropped instead of reaching freed memory.
#include "engine/core/behaviour.h"

namespace sdk::sim {

template <class T>
class Listener {
public:
    Listener() = default;
    Listener(T* p) : ptr_(p), behaviour_(dynamic_cast<engine::Behaviour*>(p)), weak_(behaviour_.alive()) {}
    T* get() const {
        if (!ptr_) return nullptr;
        if (weak_ && !behaviour_.alive()) return nullptr;
        return ptr_;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    engine::Ref<engine::Behaviour> behaviour_;
    bool weak_ = false;
};

}  // namespace sdk::sim
