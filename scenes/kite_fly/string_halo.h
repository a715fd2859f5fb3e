#pragma once
// A soft band under the player's string, in a colour that stands out from the sky, so the one
// string that matters is the easiest to follow whatever colour it was given. It goes with the
// string when the kite is cut.
#include "engine/core/behaviour.h"
#include "engine/render/render.h"

namespace kite_fly {

class StringHalo : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> string;  // the player's string, followed every frame
    float width = 0.08f;

    void update() override;
};

}  // namespace kite_fly
