#pragma once
// The loading scene's script: brings "Kite_Fly" up in the background, fills the bar in 99
// one-frame steps, and only then lets the gameplay scene replace this one.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

class Loading_Script : public engine::Behaviour {
public:
    std::shared_ptr<engine::AsyncLoad> async;
    engine::Ref<engine::UiImage> Fill_Bar;  // set in the scene
    float counter = 0.0f;

    void start() override;
    void update() override;

    engine::Routine LoadNewScene();

private:
    void show_count();
};
