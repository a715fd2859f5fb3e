#pragma once
// Stand-in for the Zelvo Ads SDK: initialise with a game id and a test-mode flag, load and show
// placements by id, a banner per placement. The game answers through three listener roles.
// A listener that is a behaviour is held by a weak reference: once it is gone its answers are
// dropped, as a real SDK drops a destroyed listener's.
#include <memory>
#include <string>
#include <string_view>

#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk::zelvo {

inline constexpr const char* kNetwork = "Zelvo";

enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
std::string_view error_name(InitializationError e);  // "UNKNOWN", "INTERNAL_ERROR", ...
std::string_view error_name(LoadError e);            // "NO_FILL", "TIMEOUT", ...
std::string_view error_name(ShowError e);            // "NOT_READY", "ALREADY_SHOWING", ...

// How a show ended, numbered as the network numbers it.
enum class ShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnZelvoAdsAdLoaded(const std::string& placement_id) = 0;
    virtual void OnZelvoAdsFailedToLoad(const std::string& placement_id, LoadError error,
                                        const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnZelvoAdsShowFailure(const std::string& placement_id, ShowError error,
                                       const std::string& message) = 0;
    virtual void OnZelvoAdsShowStart(const std::string& /*placement_id*/) {}
    virtual void OnZelvoAdsShowClick(const std::string& /*placement_id*/) {}
    virtual void OnZelvoAdsShowComplete(const std::string& placement_id, ShowCompletionState state) = 0;
};

class ZelvoAds {
public:
    ZelvoAds(engine::World& world, sim::SimNetwork& network);
    ~ZelvoAds();

    // Answers on a later frame. Loads asked for before that are held and run once it is done.
    void initialize(const std::string& game_id, bool test_mode, InitializationListener* listener);
    bool is_initialized() const;
    bool test_mode() const;
    const std::string& game_id() const;

    void load(const std::string& placement_id, LoadListener* listener);
    // Shows what the placement holds; a placement with nothing loaded answers with a show failure.
    void show(const std::string& placement_id, ShowListener* listener);
    bool is_loaded(const std::string& placement_id) const;

    void banner_set_position(BannerPosition position);
    void banner_show(const std::string& placement_id);
    void banner_hide(bool destroy = false);
    bool banner_visible() const;
    BannerPosition banner_position() const;

    struct State;  // placements and listeners; only zelvo_ads.cpp sees inside

private:
    std::unique_ptr<State> state_;
};

// The Zelvo Ads SDK of `world`.
ZelvoAds& zelvo_ads(engine::World& world);

}  // namespace sdk::zelvo
