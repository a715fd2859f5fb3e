#pragma once
// The gameplay scene's skinned buttons and framed panels, in the festive look of the UI art,
// on the shared building blocks.
#include <functional>
#include <string>

#include "art/ui_skin.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "scenes/common/widgets.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

using widgets::centred;
using widgets::label;
using widgets::picture;
using widgets::place;
using widgets::stretched;

inline engine::TexturePtr skin(const KiteFlyArt& a, art::UiImage id) { return widgets::skin(a.ui_images, id); }

// A skinned wide button with a caption; `clicked` runs on release over it.
engine::Button* wide_button(engine::World& w, engine::GameObject* parent, const char* name, const std::string& text,
                            engine::Vec2 size, engine::Vec2 offset, int font, const KiteFlyArt& art,
                            std::function<void()> clicked);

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
