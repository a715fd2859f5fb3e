#pragma once
// The phone's SDKs as this desktop build has them: one simulated network core, one stand-in per
// ad network and the analytics client, all held by the world (its Platform slot) so that they
// outlive every scene, as a real SDK outlives the app's scenes. Each stand-in's own header has
// the accessor the game uses: sdk::admob::mobile_ads(world), sdk::max::max_sdk(world), ...
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "sdk/banner_strips.h"
#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk {

namespace admob {
class MobileAds;
}
namespace max {
class MaxSdk;
}
namespace ironsource {
class IronSource;
}
namespace zelvo {
class ZelvoAds;
}
namespace audience_network {
class AudienceNetwork;
}
namespace analytics {
class Analytics;
}

class Platform : public engine::Subsystem {
public:
    Platform();
    ~Platform() override;

    // The platform of `world`, made on first use.
    static Platform& of(engine::World& world);

    sim::SimNetwork& network() { return *network_; }
    admob::MobileAds& admob();
    max::MaxSdk& applovin();
    ironsource::IronSource& ironsource();
    zelvo::ZelvoAds& zelvo();
    audience_network::AudienceNetwork& audience_network();
    analytics::Analytics& analytics();
    // Every banner and medium rectangle on screen now (banner_strips.cpp).
    std::vector<BannerStrip> banners_on_screen() const;
    // The same into `out`, which keeps its storage: this is asked every frame.
    void banners_on_screen(std::vector<BannerStrip>& out) const;

    void frame(engine::FramePhase phase, engine::World& world, double dt) override;

private:
    void bind(engine::World& world);
    void keep_test_ad_in_step();
    void keep_banner_strips_in_step();
    engine::World* world_ = nullptr;
    engine::Ref<engine::GameObject> test_ad_;  // on screen while a full-screen ad is
    std::uint64_t test_ad_serial_ = 0;         // the show it was made for
    engine::Ref<engine::GameObject> banner_strips_;
    std::vector<BannerStrip> strips_shown_;
    std::vector<BannerStrip> strips_now_;  // this frame's, kept to reuse its storage
    std::unique_ptr<sim::SimNetwork> network_;
    std::unique_ptr<admob::MobileAds> admob_;
    std::unique_ptr<max::MaxSdk> applovin_;
    std::unique_ptr<ironsource::IronSource> ironsource_;
    std::unique_ptr<zelvo::ZelvoAds> zelvo_;
    std::unique_ptr<audience_network::AudienceNetwork> audience_network_;
    std::unique_ptr<analytics::Analytics> analytics_;
};

// The simulated network core of `world`: tests and the command line set fill, viewer and faults here.
inline sim::SimNetwork& sim_network(engine::World& world) { return Platform::of(world).network(); }

}  // namespace sdk
