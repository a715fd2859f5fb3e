#pragma once
// Until the level controller brings its game-over screen, this panel lets a player whose kite
// was cut fly again, instead of leaving them with an empty sky.
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/flight/kite_fly.h"
#include "scenes/kite_fly/scene_art.h"

namespace kite_fly {

class RetryPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;  // hidden until the kite has fallen a while
    engine::Ref<Kite_Fly> kite;
    double delay = 1.5;                     // seconds of the fall shown before the offer

    void update() override;
    void fly_again();       // reloads the scene through the kite

private:
    double cut_at_ = -1;
};

// The panel (title and a "Fly again" button, Enter presses it) on the HUD canvas, on top.
RetryPanel* build_retry_panel(engine::World& world, engine::GameObject* canvas, const KiteFlyArt& art,
                              Kite_Fly* kite);

}  // namespace kite_fly
