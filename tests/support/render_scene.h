/*
 * Builds the smallest scene a drawing test needs and measures how far two pixels differ. A texture
 * goes into a material and the material onto a quad, while the returned component pointers let a
 * test adjust the camera or quad before drawing.
 */
#pragma once
// Small render scenes for tests: a camera, plain-colour textures and quads, pixel comparisons.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/render.h"

namespace test_util {

inline engine::TexturePtr solid_texture(engine::Rgba8 c, int w = 8, int h = 8) {
    return engine::make_texture("solid", engine::Image(w, h, c));
}

// A camera at `pos` looking down +Z.
inline engine::Camera* add_camera(engine::World& w, engine::Vec3 pos = {0, 0, 0}, float fov = 60.0f) {
    engine::GameObject* o = w.create("Camera");
    o->transform().set_position(pos);
    auto* c = o->add_component<engine::Camera>();
    c->field_of_view = fov;
    c->near_clip = 0.1f;
    c->far_clip = 500.0f;
    return c;
}

inline engine::MeshRenderer* add_quad(engine::World& w, engine::Vec3 pos, engine::Vec2 size, engine::MaterialPtr mat,
                                      const char* name = "Quad") {
    engine::GameObject* o = w.create(name);
    o->transform().set_position(pos);
    auto* r = o->add_component<engine::MeshRenderer>();
    r->mesh = engine::make_quad_mesh(size.x, size.y);
    // Replaces the whole list, so the quad has this one material.
    r->set_materials({std::move(mat)});
    return r;
}

inline engine::MaterialPtr material(engine::TexturePtr tex, const char* shader = "Sprites/Default") {
    auto m = std::make_shared<engine::Material>(shader);
    m->texture = std::move(tex);
    return m;
}

// The largest difference in a single colour channel, with alpha ignored: (10, 20, 30) against (12,
// 15, 30) gives 5.
inline int diff(engine::Rgba8 a, engine::Rgba8 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace test_util
