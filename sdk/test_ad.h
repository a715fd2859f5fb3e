#pragma once
// The full-screen test ad a person sees while a simulated network shows an ad: labelled with
// the network and the format, a countdown, and a close button that goes to the network. It lies
// over everything and takes every touch, as the ad's own screen does on a phone.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace sdk {

namespace sim {
class SimNetwork;
}

inline constexpr const char* kTestAdObject = "SDK_Test_Ad";

class TestAdScreen : public engine::Behaviour {
public:
    sim::SimNetwork* network = nullptr;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> close_label;
    void update() override;

    // The words on the close button and under the ad for the show as it stands.
    static std::string close_text(double remaining, bool person_watches);
    static std::string countdown_text(double remaining, bool rewarded);
};

// Builds the test ad for what `network` shows now; it survives scene loads until removed.
engine::GameObject* build_test_ad(engine::World& world, sim::SimNetwork& network);

}  // namespace sdk
