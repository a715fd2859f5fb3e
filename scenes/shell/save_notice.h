#pragma once
// Tells the player, in whatever scene is up, when progress cannot be saved: once when saving
// starts to fail, and once when it works again. It lives across scene loads and watches the
// preference store's save state; the store keeps retrying on its own.
#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"

namespace shell {

struct SaveNoticeTuning {
    // Real seconds: a paused game shows it just as long.
    float failed_seconds = 6.0f;
    float saved_again_seconds = 3.0f;
    engine::Vec2 size{900, 78};
    float top_margin = 100;  // below the distance read-out
    int font_size = 24;
    int sort_order = 1000;  // above every scene's own canvases
    engine::Color panel{0.10f, 0.05f, 0.12f, 0.86f};
    engine::Color failed_colour{1.0f, 0.80f, 0.45f, 1};
    engine::Color saved_colour{0.70f, 1.0f, 0.72f, 1};
    const char* disk_full_text =
        "Your progress can't be saved right now because the disk is full. Free some space and it "
        "will be saved again.";
    const char* failing_text = "Your progress can't be saved right now. The game keeps trying.";
    const char* saved_again_text = "Your progress is being saved again.";
};

inline constexpr const char* kSaveNoticeObject = "Save_Notice";

class Save_Notice : public engine::Behaviour {
public:
    SaveNoticeTuning tuning;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> label;

    void update() override;

    bool showing() const;

private:
    void show(const char* text, engine::Color colour, float seconds);

    engine::Prefs::SaveState seen_ = engine::Prefs::SaveState::Saved;
    float left_ = 0;
};

// Builds the notice on an object that survives scene loads; the long-lived objects make one.
Save_Notice* add_save_notice(engine::World& w, const SaveNoticeTuning& t = {});

}  // namespace shell
