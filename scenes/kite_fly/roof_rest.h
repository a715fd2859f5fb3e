#pragma once
// A cut kite falls on to the rooftops and lies there: the fall stops at the highest terrace
// under it (between blocks, at the lowest terrace of the city), instead of going on for ever
// under the houses, where the distance read-out would run into six digits.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"
#include "scenes/kite_fly/tuning.h"

namespace engine {
class Rigidbody;
}

namespace kite_fly {

// The terraces a falling kite can land on.
class Rooftops {
public:
    explicit Rooftops(std::vector<BuildingSpec> blocks);
    // Height of the terrace floor under (x, z).
    float height_at(float x, float z) const;

private:
    std::vector<BuildingSpec> blocks_;
    float between_ = 0.0f;  // between the blocks
};

class RoofRest : public engine::Behaviour {
public:
    std::shared_ptr<const Rooftops> roofs;
    float lift = 0.3f;              // the kite lies this far above the floor, not in it
    int resting_sorting_order = 0;  // down among the houses it is part of the city again

    void update() override;
    bool resting() const { return resting_; }

private:
    engine::Rigidbody* rigidbody();

    bool resting_ = false;
    engine::Rigidbody* body_ = nullptr;  // once found; it lives as long as this script
    std::size_t components_seen_ = 0;
    engine::Vec3 rest_at_{0, 0, 0};
};

}  // namespace kite_fly
