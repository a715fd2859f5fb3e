#pragma once
// The home scene's building blocks: placed rects, pictures, labels, buttons and dialog
// panels in the skin of the UI art.
#include <functional>
#include <string>

#include "art/ui_skin.h"
#include "engine/core/world.h"
#include "scenes/home/tuning.h"

namespace home {

engine::TexturePtr skin(const HomeTuning& t, art::UiImage id);

// Placed by its centre in the 1280x720 layout, anchored to the nearest side of the screen.
engine::RectTransform* place(engine::GameObject* o, engine::Vec2 center, engine::Vec2 size);
// Centred in its parent, moved by `offset`.
engine::RectTransform* centred(engine::GameObject* o, engine::Vec2 size, engine::Vec2 offset = {0, 0});
engine::RectTransform* stretched(engine::GameObject* o);

engine::UiImage* picture(engine::GameObject* o, engine::TexturePtr tex, engine::Color color = {1, 1, 1, 1},
                         bool takes_touch = false);
engine::Text* label(engine::World& w, engine::GameObject* parent, const char* name, const std::string& text,
                    int size, engine::Vec2 box, engine::Vec2 offset = {0, 0}, engine::Color color = {1, 1, 1, 1});

// A skinned button with a caption; `clicked` runs on release over it.
engine::Button* button(engine::World& w, engine::GameObject* parent, const char* name, const std::string& caption,
                       int font, engine::Vec2 size, engine::Vec2 offset, art::UiImage look, const HomeTuning& t,
                       std::function<void()> clicked);

// A dialog: a shade over the whole screen that takes every touch, and a framed panel in the
// middle. Returns the panel; the dialog's root (the shade) is its parent. Starts closed.
engine::GameObject* dialog(engine::World& w, engine::GameObject* canvas, const char* name, engine::Vec2 size,
                           const std::string& title, const HomeTuning& t);

}  // namespace home
