#include "scenes/kite_fly/roof_rest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace kite_fly {

Rooftops::Rooftops(std::vector<BuildingSpec> blocks) : blocks_(std::move(blocks)) {
    float lowest = std::numeric_limits<float>::max();
    for (const BuildingSpec& b : blocks_) lowest = std::min(lowest, b.roof_y);
    between_ = blocks_.empty() ? 0.0f : lowest;
}

float Rooftops::height_at(float x, float z) const {
    float best = between_;
    bool on_one = false;
    for (const BuildingSpec& b : blocks_) {
        const bool inside = std::fabs(x - b.center_xz.x) <= b.footprint.x * 0.5f &&
                            std::fabs(z - b.center_xz.y) <= b.footprint.y * 0.5f;
        if (inside && (!on_one || b.roof_y > best)) {
            best = b.roof_y;
            on_one = true;
        }
    }
    return best;
}

engine::Rigidbody* RoofRest::rigidbody() {
    // Components only ever join an object (they leave with it), so the list is searched again
    // only once it has grown: a rival gets its body when a fight cuts it, and until then the
    // search would run on every kite every frame.
    const std::size_t count = game_object().components().size();
    if (!body_ && count != components_seen_) {
        components_seen_ = count;
        body_ = game_object().get_component<engine::Rigidbody>();
    }
    return body_;
}

void RoofRest::update() {
    if (!roofs) return;
    engine::Transform& t = transform();
    if (resting_) {
        // Down: it stays where it landed, whatever still nudges it.
        t.set_position(rest_at_);
        return;
    }
    engine::Rigidbody* body = rigidbody();
    if (!body || !body->use_gravity || body->is_kinematic) return;  // still on its string
    const engine::Vec3 p = t.position();
    const float floor = roofs->height_at(p.x, p.z) + lift;
    if (p.y > floor) return;
    rest_at_ = {p.x, floor, p.z};
    t.set_position(rest_at_);
    body->velocity = engine::Vec3(0);
    body->use_gravity = false;
    body->is_kinematic = true;
    if (auto* r = game_object().get_component<engine::Renderer>()) r->sorting_order = resting_sorting_order;
    resting_ = true;
}

}  // namespace kite_fly
