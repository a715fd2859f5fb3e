/*
 * Keeps a two-point line stretched between two objects that may move. At the start it finds the
 * line renderer on its own object and gives it one random colour; after that each frame copies
 * both objects' positions into the renderer.
 */
#include "game/flight/drow_line.h"

#include <memory>

#include "engine/core/world.h"

const std::array<engine::Color, 10> Drow_Line::kStringColours{{
    {0, 0, 0, 1},                            // black
    {0, 0, 1, 1},                            // blue
    {0, 1, 1, 1},                            // cyan
    {0.5f, 0.5f, 0.5f, 1},                   // grey
    {0, 1, 0, 1},                            // green
    {0.5f, 0.5f, 0.5f, 1},                   // grey
    {1, 0, 1, 1},                            // magenta
    {1, 1, 1, 1},                            // white
    {1, 235.0f / 255.0f, 4.0f / 255.0f, 1},  // yellow
    {1, 0, 0, 1},                            // red
}};

void Drow_Line::start() {
    l = game_object().get_component<engine::LineRenderer>();
    const int i = world().random().index(static_cast<int>(kStringColours.size()));
    c1 = kStringColours[static_cast<std::size_t>(i)];
    c2 = c1;
    engine::LineRenderer* line = l.get();
    // The colour is drawn before this check, so colour() returns the drawn one even without a
    // renderer.
    if (!line) return;
    line->set_materials({std::make_shared<engine::Material>("Sprites/Default")});
    line->start_color = c1;
    line->end_color = c2;
}

void Drow_Line::update() {
    engine::LineRenderer* line = l.get();
    engine::GameObject* a = Start_POS.get();
    engine::GameObject* b = End_POS.get();
    // With either end gone, the line's points stay as they were last written.
    if (!line || !a || !b) return;
    // Written in place: a new list every frame for every string was most of this script's cost.
    line->positions.resize(2);
    line->positions[0] = a->transform().position();
    line->positions[1] = b->transform().position();
    line->start_width = kWidth;
    line->end_width = kWidth;
    line->use_world_space = true;
}
