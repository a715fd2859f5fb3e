#pragma once
// What the render pass reads: cameras, materials, meshes, renderers, line strips and the
// scene's sky and ambient light.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"
#include "engine/render/image.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader_name) : shader(std::move(shader_name)) {}

    std::string name;
    std::string shader = "Standard";
    TexturePtr texture;  // main texture

    Color get_color(std::string_view prop = "_Color") const;
    void set_color(std::string_view prop, Color c) { colors_[std::string(prop)] = c; }
    bool has_color(std::string_view prop) const { return colors_.find(std::string(prop)) != colors_.end(); }
    Color color() const { return get_color("_Color"); }

private:
    std::map<std::string, Color, std::less<>> colors_;
};
using MaterialPtr = std::shared_ptr<Material>;

struct Vertex {
    Vec3 pos;
    Vec2 uv;
    Color color;
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    // One submesh per material: [first index, count). Empty means one submesh of everything.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> submeshes;
};
using MeshPtr = std::shared_ptr<const Mesh>;

class Camera : public Behaviour {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.1f;
    float far_clip = 1000.0f;
    Color background{0.4f, 0.6f, 0.9f, 1};

    static Camera* main(World& w);

private:
    void attached() override;
    void detached() override;
};

class Renderer : public Component {
public:
    // The list as shared with other objects.
    const std::vector<MaterialPtr>& shared_materials() const { return materials_; }
    void set_materials(std::vector<MaterialPtr> m) {
        materials_ = std::move(m);
        own_copy_ = false;
    }
    // This object's own copy of its first material, made on first use.
    Material& material();
    int sorting_order = 0;
    // Turned to face the camera each frame (flat sprites such as spectators and flags).
    bool billboard = false;

private:
    void attached() override;
    void detached() override;
    std::vector<MaterialPtr> materials_;
    bool own_copy_ = false;
};

class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;
};

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    float start_width = 0.1f;
    float end_width = 0.1f;
    Color start_color{1, 1, 1, 1};
    Color end_color{1, 1, 1, 1};
    bool use_world_space = true;

    void set_positions(std::vector<Vec3> p) { positions = std::move(p); }
    void set_position_count(std::size_t n) { positions.resize(n); }
};

struct RenderSettings {
    MaterialPtr skybox;  // texture is the sky backdrop, "_Tint" its colour
    Color ambient_light{1, 1, 1, 1};
    Color fog_color{0.8f, 0.85f, 0.9f, 1};
    float fog_density = 0.0f;
};

// The renderers, cameras and the sky the world holds.
class RenderRegistry {
public:
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    void remove_renderer(Renderer* r);
    void remove_camera(Camera* c);
};

// Simple shapes built in code.
MeshPtr make_quad_mesh(float width, float height, Color c = {1, 1, 1, 1});
MeshPtr make_box_mesh(Vec3 size, Color c = {1, 1, 1, 1});

}  // namespace engine
