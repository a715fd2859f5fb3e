#pragma once
// Gives a kite its design: the player's the selected kite, a rival a random one.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/render.h"

class Texture_Change : public engine::Behaviour {
public:
    std::vector<engine::MaterialPtr> mats;
    std::vector<engine::MaterialPtr> Kite_Mat;  // kite number n at position n - 1
    bool PlayerKite = false;

    void start() override;
    int shown_index() const { return shown_; }

private:
    int shown_ = -1;
};
