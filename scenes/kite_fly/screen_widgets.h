#pragma once
// Building blocks of the gameplay scene's menus and end screens, in the festive look of the
// UI art: placed rects, pictures, labels, skinned buttons and framed panels.
#include <functional>
#include <string>

#include "art/ui_skin.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

engine::TexturePtr skin(const KiteFlyArt& art, art::UiImage id);

// Placed by its centre in the 1280x720 layout, anchored to the nearest side of the screen.
engine::RectTransform* place(engine::GameObject* o, engine::Vec2 center, engine::Vec2 size);
// Centred in its parent, moved by `offset`.
engine::RectTransform* centred(engine::GameObject* o, engine::Vec2 size, engine::Vec2 offset = {0, 0});
engine::RectTransform* stretched(engine::GameObject* o);

engine::UiImage* picture(engine::GameObject* o, engine::TexturePtr tex, engine::Color color = {1, 1, 1, 1},
                         bool takes_touch = false);
engine::Text* caption(engine::World& w, engine::GameObject* parent, const char* name, const std::string& text,
                      int size, engine::Vec2 box, engine::Vec2 offset = {0, 0}, engine::Color color = {1, 1, 1, 1});

// A skinned wide button with a caption; `clicked` runs on release over it.
engine::Button* wide_button(engine::World& w, engine::GameObject* parent, const char* name,
                            const std::string& text, engine::Vec2 size, engine::Vec2 offset, int font,
                            const KiteFlyArt& art, std::function<void()> clicked);

// A screen of its own: a canvas over the HUD with a shade that takes every touch, and a
// framed panel with a title ribbon in the middle. Returns the panel; the screen (the canvas
// object, hidden) is `screen`.
struct Framed {
    engine::GameObject* screen = nullptr;
    engine::GameObject* panel = nullptr;
};
Framed framed_screen(engine::World& w, const char* name, int sort_order, engine::Vec2 size, const std::string& title,
                     const ScreensTuning& t);

}  // namespace kite_fly
