#pragma once
// What each reward type code under "REWARD_ADS_TYPE" grants on a success report, and the ad
// event sent after it. The screens own the rewards; a screen that is gone grants nothing.
#include <span>

namespace engine {
class World;
}

namespace reward_routes {

struct Route {
    int code;
    void (*grant)(engine::World& world);  // the owner's reward operation when it is live; may be null
    const char* sdk_name;                 // null: no event
    const char* placement;
};

// In the order the facade compares them.
std::span<const Route> routes();

}  // namespace reward_routes
