/*
 * Builds the home scene's button, coin total and dialog as small trees of game objects under a
 * parent the caller gives. Sizes and places come from the caller, colours and pictures from the
 * tuning. The functions return the part that gets used afterwards (the button component, the
 * number's text, the panel), which for the last two is not the root of the tree.
 */
#include "scenes/home/widgets.h"

#include <utility>

namespace home {

using engine::GameObject;
using engine::Vec2;

engine::Button* button(engine::World& w, GameObject* parent, const char* name, const std::string& caption, int font,
                       Vec2 size, Vec2 offset, art::UiImage look, const HomeTuning& t, std::function<void()> clicked) {
    GameObject* o = w.create(name, parent);
    centred(o, size, offset);
    picture(o, skin(t, look), {1, 1, 1, 1}, true);
    auto* b = o->add_component<engine::Button>();
    // An empty caption makes no Label child at all.
    if (!caption.empty()) label(w, o, "Label", caption, font, size);
    // An empty function is left out, because calling an empty std::function throws.
    if (clicked) b->on_click.push_back(std::move(clicked));
    return b;
}

engine::Text* coin_counter(engine::World& w, GameObject* parent, const char* name, const char* text_name, Vec2 center,
                           int font, const HomeTuning& t) {
    GameObject* coins = w.create(name, parent);
    place(coins, center, {220, 56});
    GameObject* icon = w.create("Coin_Icon", coins);
    centred(icon, {48, 48}, {-84, 0});
    picture(icon, skin(t, art::UiImage::CoinIcon));
    engine::Text* total = label(w, coins, text_name, "0", font, {160, 50}, {24, 0}, t.colors.gold);
    total->align = engine::TextAlign::Left;
    return total;
}

GameObject* dialog(engine::World& w, GameObject* canvas, const char* name, Vec2 size, const std::string& title,
                   const HomeTuning& t) {
    const DialogLayout& d = t.dialogs;
    GameObject* root = w.create(name, canvas);
    stretched(root);
    picture(root, t.white, t.colors.shade, true);  // the screen under it rests

    GameObject* rim = w.create("Rim", root);
    centred(rim, size + Vec2(2 * d.rim, 2 * d.rim));
    picture(rim, t.white, t.colors.panel_rim, true);
    GameObject* panel = w.create("Panel", rim);
    centred(panel, size);
    picture(panel, t.white, t.colors.panel, true);
    label(w, panel, "Title", title, d.title_font, {size.x - 40, 64}, {0, -size.y * 0.5f + 50}, t.colors.gold);
    // Switches off the whole tree. The returned panel sits under Rim, so this root is two parents
    // above it.
    root->set_active(false);
    return panel;
}

}  // namespace home
