/*
 * Shows a "Fly again" panel some time after the player's kite is cut, and restarts the kite when
 * its button is clicked. The behaviour sits on a holder object that stays active, while the panel
 * it shows is a hidden child. Each update reads the cut flag on Kite_Fly and times the wait from
 * the first update that sees it set.
 */
#include "scenes/kite_fly/retry_panel.h"

#include "art/ui_skin.h"
#include "scenes/kite_fly/names.h"

namespace kite_fly {

void RetryPanel::update() {
    engine::GameObject* p = panel.get();
    if (!p) return;
    if (Kite_Fly::Cut_PlayerKite != 1) {
        // A negative time means no cut is being timed. Resetting it here gives the next cut its
        // full delay.
        cut_at_ = -1;
        return;
    }
    // Only the first update after a cut records the time. With a delay of 1.5, a cut seen at 10
    // shows the panel from 11.5 on.
    if (cut_at_ < 0) cut_at_ = time();
    if (!p->active_self() && time() - cut_at_ >= delay) p->set_active(true);
}

void RetryPanel::fly_again() {
    if (Kite_Fly* k = kite.get()) k->Restart();
}

RetryPanel* build_retry_panel(engine::World& w, engine::GameObject* canvas, const KiteFlyArt& art, Kite_Fly* kite) {
    engine::GameObject* holder = w.create(kite_fly_names::kRetryPanel, canvas);
    auto* retry = holder->add_component<RetryPanel>();
    retry->kite = kite;

    // A dimmed screen that takes every touch, so the HUD under it rests.
    engine::GameObject* panel = w.create("Panel", holder);
    auto* shade_rt = panel->add_component<engine::RectTransform>();
    shade_rt->stretch = true;
    auto* shade = panel->add_component<engine::UiImage>();
    shade->color = {0.05f, 0.02f, 0.1f, 0.6f};

    engine::GameObject* title = w.create("Title", panel);
    auto* title_rt = title->add_component<engine::RectTransform>();
    title_rt->size = {900, 90};
    title_rt->anchored_position = {0, -90};
    auto* text = title->add_component<engine::Text>();
    text->text = "Your kite was cut!";
    text->font_size = 64;
    text->bold = true;
    text->raycast_target = false;

    engine::GameObject* button = w.create(kite_fly_names::kRetryButton, panel);
    auto* button_rt = button->add_component<engine::RectTransform>();
    button_rt->size = {320, 120};
    button_rt->anchored_position = {0, 60};
    auto* img = button->add_component<engine::UiImage>();
    const auto wide = static_cast<std::size_t>(art::UiImage::WideButton);
    // With no picture at this index the button keeps its plain image, and the list is not read
    // past its end.
    if (wide < art.ui_images.size()) img->texture = art.ui_images[wide];
    auto* b = button->add_component<engine::Button>();
    b->has_hotkey = true;
    b->hotkey = engine::Key::Enter;
    engine::GameObject* caption = w.create("Label", button);
    auto* caption_rt = caption->add_component<engine::RectTransform>();
    caption_rt->size = {300, 60};
    auto* caption_text = caption->add_component<engine::Text>();
    caption_text->text = "Fly again";
    caption_text->font_size = 40;
    caption_text->bold = true;
    // The caption lies over the button, so it must not take the touches meant for it.
    caption_text->raycast_target = false;
    engine::Ref<RetryPanel> ref(retry);
    b->on_click.push_back([ref] {
        if (auto* r = ref.get()) r->fly_again();
    });

    // The panel is hidden once its children are built, and update() can find it only after the
    // next line.
    panel->set_active(false);
    retry->panel = panel;
    return retry;
}

}  // namespace kite_fly
