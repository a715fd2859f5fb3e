/*
 * Puts together a captioned button and a framed, titled screen from the shared widget helpers. A
 * screen comes back hidden: the caller fills its panel, then activates the screen object to show
 * it.
 */
#include "scenes/kite_fly/screen_widgets.h"

#include <utility>

namespace kite_fly {

using engine::GameObject;
using engine::Vec2;

// The caption box is 20 units narrower than the button and 60% of its height: 250 by 86 leaves 230
// by 51.6.
engine::Button* wide_button(engine::World& w, GameObject* parent, const char* name, const std::string& text, Vec2 size,
                            Vec2 offset, int font, const KiteFlyArt& art, std::function<void()> clicked) {
    GameObject* o = w.create(name, parent);
    centred(o, size, offset);
    picture(o, skin(art, art::UiImage::WideButton), {1, 1, 1, 1}, true);
    auto* b = o->add_component<engine::Button>();
    label(w, o, "Label", text, font, {size.x - 20, size.y * 0.6f});
    b->on_click.push_back(std::move(clicked));
    return b;
}

Framed framed_screen(engine::World& w, const char* name, int sort_order, Vec2 size, const std::string& title,
                     const ScreensTuning& t) {
    Framed f;
    f.screen = w.create(name);
    f.screen->add_component<engine::Canvas>()->sort_order = sort_order;
    stretched(f.screen);
    GameObject* shade = w.create("Shade", f.screen);
    stretched(shade);
    picture(shade, nullptr, t.shade, true);  // the HUD under it rests

    // The border is a larger rectangle behind the panel: 640 by 520 with a border of 6 gives 652
    // by 532, so 6 units show on each side.
    GameObject* border = w.create("Frame", f.screen);
    centred(border, size + Vec2(2 * t.border));
    picture(border, nullptr, t.panel_border);
    f.panel = w.create("Panel", border);
    centred(f.panel, size);
    picture(f.panel, nullptr, t.panel_fill);

    GameObject* band = w.create("Title_Band", f.panel);
    // Offsets run from the panel's middle with y down: height 520 and band 84 give -218, which
    // puts the band's top edge on the panel's at -260.
    centred(band, {size.x, t.band_height}, {0, -size.y * 0.5f + t.band_height * 0.5f});
    picture(band, nullptr, t.panel_band);
    label(w, band, "Title", title, t.title_font, {size.x - 40, t.band_height}, {0, 0}, t.cream);
    f.screen->set_active(false);
    return f;
}

}  // namespace kite_fly
