#pragma once
// Geometry of the scene built in code: the kite's card and house blocks whose pictures repeat
// at a fixed world size instead of stretching with the block.
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/math/math.h"
#include "engine/render/render.h"

namespace kite_fly {

// An upright card of `size` centred at the origin, its picture upright as seen from +Z and
// repeated every `tile_width` sideways (0: once across). Sprites, bunting and the skyline.
engine::MeshPtr card_mesh(engine::Vec2 size, float tile_width = 0.0f);

// The flat kite card, centred on the kite's position (where the string is tied).
engine::MeshPtr kite_mesh(engine::Vec2 size);

// The four side walls of a block of `size` centred at the origin, one picture every `tile`
// world units (part pictures at the far ends), upright as seen from outside.
engine::MeshPtr tiled_walls_mesh(engine::Vec3 size, float tile);

// A band round the origin, seen from inside: `pictures` copies of a picture side by side from
// yaw `yaw_from` to `yaw_to` (degrees, 0 along +Z, positive to the right), each bent over
// `steps` flat pieces. Its height is whatever keeps a picture at `aspect` (width / height).
engine::MeshPtr ring_mesh(float radius, float yaw_from, float yaw_to, int pictures, int steps, float aspect);

// A floor of `size` (x, z) at height 0 facing up, one picture every `tile` world units.
engine::MeshPtr tiled_floor_mesh(engine::Vec2 size, float tile);

// The scene's meshes by what they are made of. A mesh hangs on its sizes alone, so each is
// made the first time a load asks for it and handed out again to later loads: the city asks
// for some 500 a load. What one load did not ask for is let go at its end, so a shelf holds
// only the meshes of the tuning last built and a changed tuning gets fresh ones.
class MeshShelf {
public:
    engine::MeshPtr box(engine::Vec3 size);
    engine::MeshPtr card(engine::Vec2 size, float tile_width = 0.0f);
    engine::MeshPtr kite(engine::Vec2 size);
    engine::MeshPtr walls(engine::Vec3 size, float tile);
    engine::MeshPtr floor(engine::Vec2 size, float tile);
    engine::MeshPtr ring(float radius, float yaw_from, float yaw_to, int pictures, int steps, float aspect);

    // Brackets one build of the scene; meshes it did not ask for leave the shelf at its end.
    class Load {
    public:
        explicit Load(MeshShelf& shelf);
        ~Load();
        Load(const Load&) = delete;
        Load& operator=(const Load&) = delete;

    private:
        MeshShelf& shelf_;
    };

    std::size_t size() const { return made_.size(); }

private:
    enum class Kind : std::uint8_t { Box, Card, Kite, Walls, Floor, Ring };
    // The recipe's numbers by their bits: exact, and ordered even for odd values.
    using Key = std::pair<Kind, std::array<std::uint32_t, 6>>;
    struct Shelved {
        engine::MeshPtr mesh;
        std::uint64_t asked_in = 0;  // the load that last asked for it
    };
    template <class Make>
    engine::MeshPtr get(Kind kind, std::array<float, 6> numbers, Make make);

    std::map<Key, Shelved> made_;
    std::uint64_t load_ = 0;
};

// One shelf per process, used by every load of the scene that is not given its own.
MeshShelf& shared_meshes();

}  // namespace kite_fly
