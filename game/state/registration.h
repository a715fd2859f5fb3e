#pragma once
// How scripts register in their class's static `instance`. Callers always test the Ref before
// use, so a registration whose object is gone counts as absent.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace registration {

// Managers that live across scenes: survive loads, and a later copy removes its own object.
// Returns false for the copy that removed itself.
template <class T>
bool persistent_singleton(T* self) {
    self->game_object().dont_destroy_on_load();
    if (T::instance.get()) {
        if (T::instance.get() != self) self->world().destroy(&self->game_object());
        return T::instance.get() == self;
    }
    T::instance = engine::Ref<T>(self);
    return true;
}

// The sound manager's order: only the first one is marked to survive.
template <class T>
bool persistent_singleton_if_first(T* self) {
    if (!T::instance.get()) {
        T::instance = engine::Ref<T>(self);
        self->game_object().dont_destroy_on_load();
        return true;
    }
    if (T::instance.get() != self) {
        self->world().destroy(&self->game_object());
        return false;
    }
    return true;
}

// Scene controllers: the newest one replaces any earlier value.
template <class T>
void scene_singleton(T* self) {
    T::instance = engine::Ref<T>(self);
}

}  // namespace registration
