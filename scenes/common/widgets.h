#pragma once
// The building blocks every scene's screens are made of: placed rects, pictures in the skin
// of the UI art, and labels.
#include <string>
#include <vector>

#include "art/ui_skin.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace widgets {

// The UI art's picture `id` from a scene's list of them, or none past its end.
engine::TexturePtr skin(const std::vector<engine::TexturePtr>& ui_images, art::UiImage id);

// Placed by its centre in the 1280x720 layout, anchored to the nearest side of the screen, so
// a wider window keeps the controls in the corners.
engine::RectTransform* place(engine::GameObject* o, engine::Vec2 center, engine::Vec2 size);
// Centred in its parent, moved by `offset`.
engine::RectTransform* centred(engine::GameObject* o, engine::Vec2 size, engine::Vec2 offset = {0, 0});
engine::RectTransform* stretched(engine::GameObject* o);

engine::UiImage* picture(engine::GameObject* o, engine::TexturePtr tex, engine::Color color = {1, 1, 1, 1},
                         bool takes_touch = false);
// Bold words on `o`, which touches pass through.
engine::Text* words(engine::GameObject* o, const std::string& text, int size, engine::Color color);
// A child of `parent` holding words, centred in it.
engine::Text* label(engine::World& w, engine::GameObject* parent, const char* name, const std::string& text, int size,
                    engine::Vec2 box, engine::Vec2 offset = {0, 0}, engine::Color color = {1, 1, 1, 1});

// Makes the placed object `o` a slider in the UI art's look: its track takes the touches, a
// fill and a round handle (children named `fill_name`, `handle_name`) follow its value.
engine::Slider* skinned_slider(engine::World& w, engine::GameObject* o,
                               const std::vector<engine::TexturePtr>& ui_images, engine::Vec2 size, float handle,
                               const char* fill_name, const char* handle_name);

}  // namespace widgets
