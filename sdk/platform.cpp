#include "sdk/platform.h"

#include <utility>

#include "engine/core/world.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/analytics/analytics.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/audience_network/audience_network.h"
#include "sdk/ironsource/ironsource.h"
#include "sdk/test_ad.h"
#include "sdk/zelvo/zelvo_ads.h"

namespace sdk {

Platform::Platform() = default;
Platform::~Platform() = default;

Platform& Platform::of(engine::World& world) {
    auto& p = world.subsystem<Platform>(engine::SubsystemSlot::Platform);
    if (!p.world_) p.bind(world);
    return p;
}

void Platform::bind(engine::World& world) {
    world_ = &world;
    network_ = std::make_unique<sim::SimNetwork>(world);
}

namespace {
// Each stand-in is made when the game first asks for it.
template <class T>
T& made(std::unique_ptr<T>& held, engine::World& world, sim::SimNetwork& network) {
    if (!held) held = std::make_unique<T>(world, network);
    return *held;
}
}  // namespace

admob::MobileAds& Platform::admob() { return made(admob_, *world_, *network_); }
max::MaxSdk& Platform::applovin() { return made(applovin_, *world_, *network_); }
ironsource::IronSource& Platform::ironsource() { return made(ironsource_, *world_, *network_); }
zelvo::ZelvoAds& Platform::zelvo() { return made(zelvo_, *world_, *network_); }
audience_network::AudienceNetwork& Platform::audience_network() { return made(audience_network_, *world_, *network_); }
analytics::Analytics& Platform::analytics() { return made(analytics_, *world_, *network_); }

void Platform::frame(engine::FramePhase phase, engine::World& world, double /*scaled_dt*/) {
    // The input phase runs on scaled time; the networks keep the wall clock.
    if (phase != engine::FramePhase::Input || !network_) return;
    network_->frame(world.unscaled_delta_time());
    keep_test_ad_in_step();
    keep_banner_strips_in_step();
}

// The strips are rebuilt only when what is on screen changes.
void Platform::keep_banner_strips_in_step() {
    banners_on_screen(strips_now_);
    if (strips_now_ == strips_shown_ && (banner_strips_ || strips_now_.empty())) return;
    if (banner_strips_) world_->destroy(banner_strips_.get());
    banner_strips_ = strips_now_.empty() ? nullptr : build_banner_strips(*world_, strips_now_);
    std::swap(strips_shown_, strips_now_);
}

// The test ad is up exactly while a full-screen ad is on screen.
void Platform::keep_test_ad_in_step() {
    const auto show = network_->current_show();
    const bool wanted = show && show->opened;
    if (test_ad_ && (!wanted || show->serial != test_ad_serial_)) {
        world_->destroy(test_ad_.get());
        test_ad_ = nullptr;
    }
    if (wanted && !test_ad_) {
        test_ad_ = build_test_ad(*world_, *network_);
        test_ad_serial_ = show->serial;
    }
}

namespace admob {
MobileAds& mobile_ads(engine::World& world) { return Platform::of(world).admob(); }
}  // namespace admob
namespace max {
MaxSdk& max_sdk(engine::World& world) { return Platform::of(world).applovin(); }
}  // namespace max
namespace ironsource {
IronSource& ironsource(engine::World& world) { return Platform::of(world).ironsource(); }
}  // namespace ironsource
namespace zelvo {
ZelvoAds& zelvo_ads(engine::World& world) { return Platform::of(world).zelvo(); }
}  // namespace zelvo
namespace audience_network {
AudienceNetwork& audience_network(engine::World& world) { return Platform::of(world).audience_network(); }
}  // namespace audience_network
namespace analytics {
Analytics& analytics(engine::World& world) { return Platform::of(world).analytics(); }
}  // namespace analytics

}  // namespace sdk
