#include "scenes/home/widgets.h"

#include <utility>

namespace home {

using engine::GameObject;
using engine::Vec2;

engine::TexturePtr skin(const HomeTuning& t, art::UiImage id) {
    const auto i = static_cast<std::size_t>(id);
    return i < t.ui_images.size() ? t.ui_images[i] : nullptr;
}

engine::RectTransform* place(GameObject* o, Vec2 center, Vec2 size) {
    auto* rt = o->add_component<engine::RectTransform>();
    const auto side = [](float v, float full) { return v < full / 3.0f ? 0.0f : (v > full * 2.0f / 3.0f ? 1.0f : 0.5f); };
    rt->anchor = {side(center.x, engine::kCanvasWidth), side(center.y, engine::kCanvasHeight)};
    rt->size = size;
    rt->anchored_position = center - rt->anchor * Vec2(engine::kCanvasWidth, engine::kCanvasHeight);
    return rt;
}

engine::RectTransform* centred(GameObject* o, Vec2 size, Vec2 offset) {
    auto* rt = o->add_component<engine::RectTransform>();
    rt->size = size;
    rt->anchored_position = offset;
    return rt;
}

engine::RectTransform* stretched(GameObject* o) {
    auto* rt = o->add_component<engine::RectTransform>();
    rt->stretch = true;
    return rt;
}

engine::UiImage* picture(GameObject* o, engine::TexturePtr tex, engine::Color color, bool takes_touch) {
    auto* img = o->add_component<engine::UiImage>();
    img->texture = std::move(tex);
    img->color = color;
    img->raycast_target = takes_touch;
    return img;
}

engine::Text* label(engine::World& w, GameObject* parent, const char* name, const std::string& text, int size,
                    Vec2 box, Vec2 offset, engine::Color color) {
    GameObject* o = w.create(name, parent);
    centred(o, box, offset);
    auto* t = o->add_component<engine::Text>();
    t->text = text;
    t->font_size = size;
    t->bold = true;
    t->color = color;
    t->raycast_target = false;
    return t;
}

engine::Button* button(engine::World& w, GameObject* parent, const char* name, const std::string& caption, int font,
                       Vec2 size, Vec2 offset, art::UiImage look, const HomeTuning& t, std::function<void()> clicked) {
    GameObject* o = w.create(name, parent);
    centred(o, size, offset);
    picture(o, skin(t, look), {1, 1, 1, 1}, true);
    auto* b = o->add_component<engine::Button>();
    if (!caption.empty()) label(w, o, "Label", caption, font, size);
    if (clicked) b->on_click.push_back(std::move(clicked));
    return b;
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
    root->set_active(false);
    return panel;
}

}  // namespace home
