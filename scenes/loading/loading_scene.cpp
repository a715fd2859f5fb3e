#include "scenes/loading/loading_scene.h"

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/ui/ui.h"
#include "game/shell/loading_script.h"
#include "scenes/common/long_lived.h"
#include "scenes/common/widgets.h"

namespace loading {

namespace {

using engine::GameObject;
using engine::Vec2;
using widgets::picture;
using widgets::stretched;

// A kite on the screen sways a little on its string, so the wait does not look frozen.
class KiteSway : public engine::Behaviour {
public:
    float tilt = 0;
    float phase = 0;
    void update() override {
        // Real time: the sway goes on whatever the time scale was when the scene opened.
        const auto t = static_cast<float>(world().unscaled_time());
        transform().set_local_euler_angles({0, 0, tilt + 6.0f * std::sin(1.7f * t + phase)});
    }
};

engine::RectTransform* box(GameObject* o, Vec2 center, Vec2 size) {
    auto* rt = o->add_component<engine::RectTransform>();
    rt->anchor = {0, 0};
    rt->size = size;
    rt->anchored_position = center;
    return rt;
}

engine::Text* text_at(engine::World& w, GameObject* parent, const char* name, const std::string& s, int size,
                      Vec2 center, engine::Color colour) {
    GameObject* o = w.create(name, parent);
    box(o, center, {1200, static_cast<float>(size) * 1.6f});
    return widgets::words(o, s, size, colour);
}

int visits = 0;  // each visit shows the next tip

}  // namespace

void build_loading(engine::World& w, const LoadingTuning& t) {
    long_lived::make_long_lived(w);

    GameObject* canvas = w.create(kCanvas);
    canvas->add_component<engine::Canvas>();
    stretched(canvas);

    // Children draw in order: sky first, words and bar last.
    GameObject* sky = w.create("Sky", canvas);
    stretched(sky);
    picture(sky, t.sky);

    GameObject* bunting = w.create("Bunting", canvas);
    box(bunting, {640, t.bunting_y}, {1400, 60});
    picture(bunting, t.bunting);

    for (std::size_t i = 0; i < t.kites.size() && i < t.kite_images.size(); ++i) {
        const auto& spot = t.kites[i];
        GameObject* k = w.create("Kite", canvas);
        box(k, spot.center, {spot.size, spot.size});
        picture(k, t.kite_images[i]);
        auto* sway = k->add_component<KiteSway>();
        sway->tilt = spot.tilt;
        sway->phase = static_cast<float>(i) * 1.3f;
    }

    GameObject* city = w.create("Skyline", canvas);
    box(city, {640, 600}, {1280, 240});
    picture(city, t.skyline);

    // Shade under the words so they read over the roofs.
    GameObject* shade = w.create("Shade", canvas);
    box(shade, {640, 635}, {1280, 170});
    picture(shade, nullptr)->color = {0.05f, 0.02f, 0.08f, 0.55f};

    text_at(w, canvas, "Title", t.title, t.title_font, t.title_center, {1.0f, 0.84f, 0.25f, 1});
    text_at(w, canvas, "Caption", t.caption, t.caption_font, t.caption_center, {1, 1, 1, 1});
    text_at(w, canvas, "Tip", tip_for(t, visits++), t.tip_font, t.tip_center, {1.0f, 0.92f, 0.75f, 1});

    GameObject* frame = w.create("Bar_Frame", canvas);
    box(frame, t.bar_center, t.bar_size);
    picture(frame, t.bar_frame);
    GameObject* fill = w.create(kFillBar, frame);
    stretched(fill);
    auto* bar = picture(fill, t.bar_fill);
    bar->fill_method = engine::FillMethod::Horizontal;
    bar->fill_amount = 0.0f;

    auto* script = w.create(kScript)->add_component<Loading_Script>();
    script->Fill_Bar = bar;
}

}  // namespace loading
