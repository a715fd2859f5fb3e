/*
 * Shows a short message when the preference store starts failing to save, and another when it
 * recovers. Each update first runs down the time left on the current message, then compares the
 * store's state with the last one seen and, on a change worth telling, logs it and shows the
 * matching text. add_save_notice builds the panel and label and wires them into the component;
 * without both, no message can appear.
 */
#include "scenes/shell/save_notice.h"

#include <string>

namespace shell {

using SaveState = engine::Prefs::SaveState;

void Save_Notice::update() {
    // 1. Count down the notice on screen, in real time.
    if (left_ > 0) {
        left_ -= world().unscaled_delta_time();
        if (left_ <= 0) {
            if (auto* p = panel.get()) p->set_active(false);
        }
    }

    // 2. Speak only when the store's state changes: once when saving fails, once when it
    //    works again; a disk that stays full is not repeated.
    const engine::Prefs& prefs = world().prefs();
    const SaveState now = prefs.save_state();
    if (now == seen_) return;
    // Read before seen_ is overwritten. A move from one failing state to another is recorded but
    // neither logged nor shown.
    const bool was_saved = seen_ == SaveState::Saved;
    seen_ = now;
    if (now == SaveState::Saved) {
        world().log().write("Progress is saved again");
        show(tuning.saved_again_text, tuning.saved_colour, tuning.saved_again_seconds);
    } else if (was_saved) {
        world().log().write("Progress could not be saved: " + prefs.last_save_error());
        show(now == SaveState::DiskFull ? tuning.disk_full_text : tuning.failing_text, tuning.failed_colour,
             tuning.failed_seconds);
    }
}

bool Save_Notice::showing() const {
    const auto* p = panel.get();
    return p != nullptr && p->active_self();
}

void Save_Notice::show(const char* text, engine::Color colour, float seconds) {
    auto* p = panel.get();
    auto* l = label.get();
    if (p == nullptr || l == nullptr) return;
    l->text = text;
    l->color = colour;
    p->set_active(true);
    // Restarts the count, so a new message replaces the current one and gets its full time.
    // update() subtracts the frame's time before it calls show, so that frame is not charged to
    // the new message.
    left_ = seconds;
}

Save_Notice* add_save_notice(engine::World& w, const SaveNoticeTuning& t) {
    w.begin_build();
    engine::GameObject* root = w.create(kSaveNoticeObject);
    root->dont_destroy_on_load();
    root->add_component<engine::Canvas>()->sort_order = t.sort_order;
    root->add_component<engine::RectTransform>()->stretch = true;

    engine::GameObject* panel = w.create("Save_Notice_Panel", root);
    auto* prt = panel->add_component<engine::RectTransform>();
    prt->anchor = {0.5f, 0.0f};
    prt->pivot = {0.5f, 0.0f};
    prt->size = t.size;
    prt->anchored_position = {0, t.top_margin};
    auto* back = panel->add_component<engine::UiImage>();
    back->color = t.panel;
    back->raycast_target = false;  // a notice never takes a touch meant for the game

    engine::GameObject* text = w.create("Save_Notice_Text", panel);
    auto* trt = text->add_component<engine::RectTransform>();
    // Keeps the text box smaller than the panel: the default 900 by 78 gives 864 by 66.
    trt->size = t.size - engine::Vec2(36, 12);
    auto* label = text->add_component<engine::Text>();
    label->font_size = t.font_size;
    label->raycast_target = false;

    auto* notice = root->add_component<Save_Notice>();
    notice->tuning = t;
    notice->panel = panel;
    notice->label = label;
    // Hides the panel alone. The component sits on the root, which is left active.
    panel->set_active(false);
    w.end_build();
    return notice;
}

}  // namespace shell
