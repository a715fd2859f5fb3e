/*
 * Small builders that each add one kind of component to an object and return it, so the caller can
 * adjust it further. The rect helpers differ in what they measure from: place() takes layout
 * coordinates, centred() an offset from the parent's middle, and stretched() fills the parent.
 * label() and skinned_slider() combine them.
 */
#include "scenes/common/widgets.h"

#include <utility>

namespace widgets {

using engine::GameObject;
using engine::Vec2;

// The bounds check lets a scene pass a short or empty list; the picture then has no texture
// instead of reading past the end.
engine::TexturePtr skin(const std::vector<engine::TexturePtr>& ui_images, art::UiImage id) {
    const auto i = static_cast<std::size_t>(id);
    return i < ui_images.size() ? ui_images[i] : nullptr;
}

// Each axis anchors to 0, 0.5 or 1 by the third its centre falls in. At x = 1200 of 1280 the
// centre is past 853.3, so the anchor is 1 and the offset 1200 - 1280 = -80, which keeps it 80
// from the right edge in a wider window.
engine::RectTransform* place(GameObject* o, Vec2 center, Vec2 size) {
    auto* rt = o->add_component<engine::RectTransform>();
    const auto side = [](float v, float full) {
        return v < full / 3.0f ? 0.0f : (v > full * 2.0f / 3.0f ? 1.0f : 0.5f);
    };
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

engine::Text* words(GameObject* o, const std::string& text, int size, engine::Color color) {
    auto* t = o->add_component<engine::Text>();
    t->text = text;
    t->font_size = size;
    t->bold = true;
    t->color = color;
    t->raycast_target = false;
    return t;
}

engine::Text* label(engine::World& w, GameObject* parent, const char* name, const std::string& text, int size, Vec2 box,
                    Vec2 offset, engine::Color color) {
    GameObject* o = w.create(name, parent);
    centred(o, box, offset);
    return words(o, text, size, color);
}

engine::Slider* skinned_slider(engine::World& w, GameObject* o, const std::vector<engine::TexturePtr>& ui_images,
                               Vec2 size, float handle, const char* fill_name, const char* handle_name) {
    picture(o, skin(ui_images, art::UiImage::SliderTrack), {1, 1, 1, 1}, true);
    auto* slider = o->add_component<engine::Slider>();
    GameObject* fill = w.create(fill_name, o);
    // The fill starts with no width, and the slider sets it from its value through fill_rect.
    slider->fill_rect = centred(fill, {0, size.y});
    picture(fill, skin(ui_images, art::UiImage::SliderFill));
    GameObject* knob = w.create(handle_name, o);
    slider->handle_rect = centred(knob, {handle, handle});
    picture(knob, skin(ui_images, art::UiImage::SliderHandle));
    return slider;
}

}  // namespace widgets
