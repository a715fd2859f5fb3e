#pragma once
// Button handlers for ads and scene changes, and a label that counts the videos watched.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class AD_Function_Call : public engine::Behaviour {
public:
    engine::Ref<engine::Text> RWD_TXT;  // may be unset

    void update() override;

    void Show_Banner();
    void Hide_Banner();
    void Show_INS();
    void Show_RWD();  // the money video, with no event of its own
    // Loads the scene with build number `val` at once.
    void SceneChange_BTN(int val);
};
