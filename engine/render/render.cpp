/*
 * Keeps the render settings and the registry in one world subsystem, where cameras and renderers
 * enter themselves when attached and leave when detached. The render pass reads both through the
 * world. Materials stay shared until Renderer::material() splits one off, and the mesh builders
 * return fresh geometry on each call.
 */
#include "engine/render/render.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// What the render pass reads; drawing itself is the backend's, through World::render_hook.
struct RenderSlot final : Subsystem {
    RenderSettings settings;
    RenderRegistry registry;
};
}  // namespace

RenderSettings& World::render_settings() { return subsystem<RenderSlot>(SubsystemSlot::Render).settings; }
RenderRegistry& World::render_registry() { return subsystem<RenderSlot>(SubsystemSlot::Render).registry; }

Color Material::get_color(std::string_view prop) const {
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
}

Camera* Camera::main(World& w) {
    // Registration order decides: of two usable cameras, the one attached first wins.
    for (Camera* c : w.render_registry().cameras)
        if (c->is_alive() && c->is_active_and_enabled()) return c;
    return nullptr;
}

void Camera::attached() { world().render_registry().cameras.push_back(this); }
void Camera::detached() { world().render_registry().remove_camera(this); }

Material& Renderer::material() {
    // An empty list gets a default material, so slot 0 exists for the copy below. Later slots stay
    // shared, and set_materials() clears the flag so that the next call copies again.
    if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
    if (!own_copy_) {
        materials_[0] = std::make_shared<Material>(*materials_[0]);
        own_copy_ = true;
    }
    return *materials_[0];
}

void Renderer::attached() { world().render_registry().renderers.push_back(this); }
void Renderer::detached() { world().render_registry().remove_renderer(this); }

void RenderRegistry::remove_renderer(Renderer* r) {
    renderers.erase(std::remove(renderers.begin(), renderers.end(), r), renderers.end());
}
void RenderRegistry::remove_camera(Camera* c) {
    // The remaining cameras keep their order, which Camera::main depends on.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), c), cameras.end());
}

MeshPtr make_quad_mesh(float width, float height, Color c) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    const float hw = width * 0.5f, hh = height * 0.5f;
    // v is 1 at the bottom edge because image rows run from the top down.
    m->vertices = {
        {{-hw, -hh, 0}, {0, 1}, c}, {{hw, -hh, 0}, {1, 1}, c}, {{hw, hh, 0}, {1, 0}, c}, {{-hw, hh, 0}, {0, 0}, c}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

MeshPtr make_box_mesh(Vec3 size, Color c) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const Vec3 h = size * 0.5f;
    // Six faces, four corners each, outward winding.
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const Vec3 nn = n[f];
        const Vec3 u = std::abs(nn.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        // Crossing u with this v gives nn back, so the corner order below winds outward. For nn =
        // (1, 0, 0), u is y and v is z; with size (2, 4, 6) the first corner is (1, -2, -3).
        const Vec3 v = glm::cross(nn, u);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        const Vec3 corners[4] = {nn - u - v, nn + u - v, nn + u + v, nn - u + v};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) m->vertices.push_back({corners[k] * h, uvs[k], c});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

}  // namespace engine
