/*
 * Builds the scene's geometry as vertex and index lists and keeps finished meshes for reuse.
 * Cards, walls and floors all go through one face tiler, while the kite adds a ribbon to a card
 * and the ring bends its pictures round the origin. The shelf turns each request into a key of
 * kind and numbers, and calls the matching builder only when that key has no mesh yet. A load
 * counter, raised when a Load begins, stamps each request, and the end of the Load drops entries
 * with an older stamp.
 */
#include "scenes/kite_fly/meshes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

namespace kite_fly {

namespace {

using engine::Vec2;
using engine::Vec3;

// One face split into picture-sized cells. `origin` is the face's lower-left corner as seen
// from outside, `right` and `up` its edges; the winding matches the engine's own boxes.
void add_tiled_face(engine::Mesh& m, Vec3 origin, Vec3 right, Vec3 up, Vec2 tile) {
    const float w = glm::length(right), h = glm::length(up);
    // A face or tile without size adds nothing, which also keeps the divisions below away from
    // zero.
    if (w <= 0 || h <= 0 || tile.x <= 0 || tile.y <= 0) return;
    const Vec3 ru = right / w, uu = up / h;
    // The small subtraction stops rounding from adding a sliver cell: 6 / 2 coming out just above
    // 3 still gives 3 cells, while 5 / 2 gives 3 with the last one cut short.
    const int nx = std::max(1, static_cast<int>(std::ceil(w / tile.x - 1e-4f)));
    const int ny = std::max(1, static_cast<int>(std::ceil(h / tile.y - 1e-4f)));
    const auto cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    m.vertices.reserve(m.vertices.size() + 4 * cells);
    m.indices.reserve(m.indices.size() + 6 * cells);
    for (int j = 0; j < ny; ++j) {
        const float y0 = static_cast<float>(j) * tile.y, y1 = std::min(h, y0 + tile.y);
        for (int i = 0; i < nx; ++i) {
            const float x0 = static_cast<float>(i) * tile.x, x1 = std::min(w, x0 + tile.x);
            // A cut cell shows part of the picture at its normal scale. With width 5 and tile 2
            // the last cell is 1 wide, so u1 is 0.5. As v is 1 at the bottom, a half-height top
            // row runs from v 1 up to 0.5 and shows the picture's lower half.
            const float u1 = (x1 - x0) / tile.x, v0 = 1.0f - (y1 - y0) / tile.y;
            // Cells don't share vertices, because the picture coordinates start again at each
            // cell's edge.
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            const engine::Color c{1, 1, 1, 1};
            m.vertices.push_back({origin + ru * x0 + uu * y0, {0, 1}, c});    // lower left
            m.vertices.push_back({origin + ru * x0 + uu * y1, {0, v0}, c});   // upper left
            m.vertices.push_back({origin + ru * x1 + uu * y1, {u1, v0}, c});  // upper right
            m.vertices.push_back({origin + ru * x1 + uu * y0, {u1, 1}, c});   // lower right
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

}  // namespace

// A viewer on the +Z side has -X on the right, so the face starts at +X and runs towards -X. A
// tile width of zero or less falls back to the full width, which gives one cell with the whole
// picture.
engine::MeshPtr card_mesh(Vec2 size, float tile_width) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Card";
    // Seen from +Z, where a kite's own forward points: at the camera, or at its anchor.
    add_tiled_face(*m, {size.x * 0.5f, -size.y * 0.5f, 0}, {-size.x, 0, 0}, {0, size.y, 0},
                   {tile_width > 0 ? tile_width : size.x, size.y});
    return m;
}

engine::MeshPtr kite_mesh(Vec2 size) {
    // The card is copied into a new mesh, so adding the tail leaves the card builder's result
    // alone.
    auto m = std::make_shared<engine::Mesh>(*card_mesh(size, size.x));
    m->name = "Kite";
    const auto card_indices = static_cast<std::uint32_t>(m->indices.size());
    // The ribbon tail hangs from the bottom corner in a gentle S, facing +Z like the card.
    const float width = size.x * 0.09f, length = size.y * 0.95f;
    const Vec3 top{0, -size.y * 0.5f, 0};
    constexpr int kSegments = 6;
    const engine::Color c{1, 1, 1, 1};
    const auto first = static_cast<std::uint32_t>(m->vertices.size());
    for (int i = 0; i <= kSegments; ++i) {
        const float f = static_cast<float>(i) / kSegments;
        // The factor f makes the swing grow from nothing at the knot: a quarter of the way down it
        // is 0.02 of the kite's width to one side, at three quarters 0.06 to the other.
        const float sway = std::sin(f * 2.0f * engine::kPi) * size.x * 0.08f * f;
        const Vec3 mid = top + Vec3(sway, -length * f, 0);
        // The ribbon narrows evenly to half its width at the tip.
        const float half = width * (1.0f - 0.5f * f) * 0.5f;
        m->vertices.push_back({mid + Vec3(half, 0, 0), {0, f}, c});   // left seen from +Z
        m->vertices.push_back({mid + Vec3(-half, 0, 0), {1, f}, c});  // right seen from +Z
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const std::uint32_t a = first + 2 * i;
        m->indices.insert(m->indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    // Two parts let the card and the tail take separate materials. The card has 6 indices and the
    // six tail segments 36, giving {0, 6} and {6, 36}. KiteTail relies on this order when it fills
    // material slot 1.
    m->submeshes = {{0, card_indices}, {card_indices, static_cast<std::uint32_t>(m->indices.size()) - card_indices}};
    return m;
}

// Only the sides are made; the block has no top or bottom face here.
engine::MeshPtr tiled_walls_mesh(Vec3 size, float tile) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Walls";
    const Vec3 h = size * 0.5f;
    const Vec3 up{0, size.y, 0};
    // Seen from outside, "right" along each wall is the outward normal crossed with up.
    add_tiled_face(*m, {h.x, -h.y, h.z}, {-size.x, 0, 0}, up, {tile, tile});   // +z wall
    add_tiled_face(*m, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, up, {tile, tile});  // -z wall
    add_tiled_face(*m, {h.x, -h.y, -h.z}, {0, 0, size.z}, up, {tile, tile});   // +x wall
    add_tiled_face(*m, {-h.x, -h.y, h.z}, {0, 0, -size.z}, up, {tile, tile});  // -x wall
    return m;
}

engine::MeshPtr ring_mesh(float radius, float yaw_from, float yaw_to, int pictures, int steps, float aspect) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Ring";
    // Bad counts, aspect or yaw range give an empty mesh, not a null pointer.
    if (pictures < 1 || steps < 1 || aspect <= 0 || yaw_to <= yaw_from) return m;
    const float per_picture = (yaw_to - yaw_from) / static_cast<float>(pictures);
    // The height comes from the arc length of one picture. Four pictures round 360 degrees at
    // radius 100 take 90 degrees, or about 157 units, each, so an aspect of 2 gives a height of
    // about 78.5.
    const float height = radius * engine::deg_to_rad(per_picture) / aspect;
    const float lo = -height * 0.5f, hi = height * 0.5f;
    const auto at = [&](float yaw, float y) {
        const float r = engine::deg_to_rad(yaw);
        return Vec3(radius * std::sin(r), y, radius * std::cos(r));
    };
    const engine::Color c{1, 1, 1, 1};
    for (int p = 0; p < pictures; ++p) {
        for (int s = 0; s < steps; ++s) {
            const float y0 =
                yaw_from + per_picture * (static_cast<float>(p) + static_cast<float>(s) / static_cast<float>(steps));
            const float y1 = y0 + per_picture / static_cast<float>(steps);
            const float u0 = static_cast<float>(s) / static_cast<float>(steps);
            const float u1 = static_cast<float>(s + 1) / static_cast<float>(steps);
            const auto base = static_cast<std::uint32_t>(m->vertices.size());
            // Seen from the centre, a larger yaw lies further right.
            m->vertices.push_back({at(y0, lo), {u0, 1}, c});
            m->vertices.push_back({at(y0, hi), {u0, 0}, c});
            m->vertices.push_back({at(y1, hi), {u1, 0}, c});
            m->vertices.push_back({at(y1, lo), {u1, 1}, c});
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return m;
}

engine::MeshPtr tiled_floor_mesh(Vec2 size, float tile) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "Floor";
    // Seen from above with the far edge at the top of the picture.
    add_tiled_face(*m, {-size.x * 0.5f, 0, -size.y * 0.5f}, {size.x, 0, 0}, {0, 0, size.y}, {tile, tile});
    return m;
}

// Finds or makes the mesh for a key. Numbers a kind doesn't use stay zero, and the kind keeps
// equal numbers of different shapes apart. Equal requests get the same mesh object, so changing it
// would change it for all its holders.
template <class Make>
engine::MeshPtr MeshShelf::get(Kind kind, std::array<float, 6> numbers, Make make) {
    Key key{kind, {}};
    for (std::size_t i = 0; i < numbers.size(); ++i) key.second[i] = std::bit_cast<std::uint32_t>(numbers[i]);
    Shelved& s = made_[key];
    if (!s.mesh) s.mesh = make();
    // The stamp is renewed on a reuse too; without it the current Load would drop the mesh at its
    // end.
    s.asked_in = load_;
    return s.mesh;
}

engine::MeshPtr MeshShelf::box(Vec3 size) {
    return get(Kind::Box, {size.x, size.y, size.z}, [&] { return engine::make_box_mesh(size); });
}

engine::MeshPtr MeshShelf::card(Vec2 size, float tile_width) {
    return get(Kind::Card, {size.x, size.y, tile_width}, [&] { return card_mesh(size, tile_width); });
}

engine::MeshPtr MeshShelf::kite(Vec2 size) {
    return get(Kind::Kite, {size.x, size.y}, [&] { return kite_mesh(size); });
}

engine::MeshPtr MeshShelf::walls(Vec3 size, float tile) {
    return get(Kind::Walls, {size.x, size.y, size.z, tile}, [&] { return tiled_walls_mesh(size, tile); });
}

engine::MeshPtr MeshShelf::floor(Vec2 size, float tile) {
    return get(Kind::Floor, {size.x, size.y, tile}, [&] { return tiled_floor_mesh(size, tile); });
}

engine::MeshPtr MeshShelf::ring(float radius, float yaw_from, float yaw_to, int pictures, int steps, float aspect) {
    return get(Kind::Ring, {radius, yaw_from, yaw_to, static_cast<float>(pictures), static_cast<float>(steps), aspect},
               [&] { return ring_mesh(radius, yaw_from, yaw_to, pictures, steps, aspect); });
}

MeshShelf::Load::Load(MeshShelf& shelf) : shelf_(shelf) { ++shelf_.load_; }

MeshShelf::Load::~Load() {
    // Only the shelf's pointer is let go, so a mesh that something else still holds stays alive.
    std::erase_if(shelf_.made_, [this](const auto& entry) { return entry.second.asked_in != shelf_.load_; });
}

MeshShelf& shared_meshes() {
    static MeshShelf shelf;
    return shelf;
}

}  // namespace kite_fly
