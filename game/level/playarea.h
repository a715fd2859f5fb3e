#pragma once
// The gameplay scene's level controller. For now it holds the level's shared flags, clears
// them when a level starts, and runs the coin pop-up the string fight pays through; the rest
// of level set-up, progress and the end sequences follow.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class PlayArea : public engine::Behaviour {
public:
    static engine::Ref<PlayArea> instance;

    // Shared flags of one level; reset on the gameplay scene's first frame.
    static float Cut_Kites;
    static int IS_Gameover;
    static int IS_LVLComplete;
    static bool IS_Comp_Fail;

    engine::Ref<engine::Text> Money_GET_Animation_TXT;  // may be unset

    void awake() override;
    void start() override;

    // Shows "+amount" and adds it to the coins 0.9 s later.
    void Give_MONEY_Increase(int amount);
    engine::Routine Wait_For_Coin_INC(int amount);
};
