#include "game/flight/manage_color.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render.h"

const std::array<engine::Color, 9> Manage_Color::kTints{{
    {0, 0, 1, 1},                            // blue
    {0, 1, 1, 1},                            // cyan
    {0.5f, 0.5f, 0.5f, 1},                   // grey
    {0, 1, 0, 1},                            // green
    {1, 0, 1, 1},                            // magenta
    {1, 1, 1, 1},                            // white
    {1, 235.0f / 255.0f, 4.0f / 255.0f, 1},  // yellow
    {1, 0, 0, 1},                            // red
    {1, 1, 1, 1},                            // white again: twice as likely
}};

void Manage_Color::start() {
    const int i = world().random().index(static_cast<int>(kTints.size()));
    // The own copy, so objects sharing a material keep their own tints.
    if (auto* renderer = game_object().get_component<engine::Renderer>())
        renderer->material().set_color("_Color", kTints[static_cast<std::size_t>(i)]);
}
