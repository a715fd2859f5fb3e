#pragma once
// The home scene's buttons and dialog panels, in the skin of the UI art, on the shared
// building blocks.
#include <functional>
#include <string>

#include "art/ui_skin.h"
#include "engine/core/world.h"
#include "scenes/common/widgets.h"
#include "scenes/home/tuning.h"

namespace home {

using widgets::centred;
using widgets::label;
using widgets::picture;
using widgets::place;
using widgets::stretched;

inline engine::TexturePtr skin(const HomeTuning& t, art::UiImage id) { return widgets::skin(t.ui_images, id); }

// A skinned button with a caption; `clicked` runs on release over it.
engine::Button* button(engine::World& w, engine::GameObject* parent, const char* name, const std::string& caption,
                       int font, engine::Vec2 size, engine::Vec2 offset, art::UiImage look, const HomeTuning& t,
                       std::function<void()> clicked);

// A coin total: the coin picture and, right of it, the number (named `text_name`), placed by
// its centre in the layout.
engine::Text* coin_counter(engine::World& w, engine::GameObject* parent, const char* name, const char* text_name,
                           engine::Vec2 center, int font, const HomeTuning& t);

// A dialog: a shade over the whole screen that takes every touch, and a framed panel in the
// middle. Returns the panel; the dialog's root (the shade) is its parent. Starts closed.
engine::GameObject* dialog(engine::World& w, engine::GameObject* canvas, const char* name, engine::Vec2 size,
                           const std::string& title, const HomeTuning& t);

}  // namespace home
