#pragma once
// A built-in player for the gameplay scene. It plays only through the input a person has:
// pointer events on the slider, the steering stick and the tap button, at the widgets' rects.
// It chases rival strings, taps enough in some fights and too little in others (seeded), and
// on the end screens and the rate prompt it presses the buttons a player would: next level,
// try again, later.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay_ads.h"
#include "app/autoplay_shop.h"
#include "app/player.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

class AI_Kite;
class PlayArea;
namespace engine {
class GameObject;
class Prefs;
class RectTransform;
class Slider;
class VirtualJoystick;
class World;
}  // namespace engine

namespace kite_app {

struct AutoplayStats {
    int fights = 0;       // "Patch Enter" lines: string fights started
    int rivals_cut = 0;   // increments of the level's cut count
    int player_cuts = 0;  // times the player's kite was cut
    long long frames = 0;
    int levels = 0;  // level ends: an end screen shown
    int won = 0;
    int lost = 0;
    int coins = 0;  // the balance as last seen
    int kites_owned = 0;
    int spins = 0;  // fortune-wheel spins started
};

class Autoplay final : public Player {
public:
    // level_limit > 0: play until that many levels have ended.
    explicit Autoplay(std::uint64_t seed, int level_limit = 0);

    // Sends this frame's pointer events; call before the world steps.
    void before_frame(engine::World& world) override;
    // Reads what the frame did; call after the world steps.
    void after_frame(engine::World& world) override;
    // Feed it the game's log lines: string fights are counted from them.
    void on_log(std::string_view line) override;

    const AutoplayStats& stats() const { return stats_; }
    const AdCounts& ad_counts() const { return ads_.counts(); }
    // "fights=N rivals_cut=N player_cut=N frames=N", or with a level limit
    // "levels=N won=N lost=N rivals_cut=N coins=N kites_owned=N spins=N interstitials=N rewarded=N
    // events=N frames=N"
    std::string summary() const override;
    bool done() const;
    // The run's last level has ended (its screen shows or has shown).
    bool last_level() const { return level_limit_ > 0 && stats_.levels >= level_limit_; }
    const ShopTrip& shop_trip() const { return shop_; }

    // Share of fights in which it taps enough to win.
    static constexpr float kWinShare = 0.65f;
    // Seconds an end screen or the rate prompt is looked at before its button is pressed.
    static constexpr double kScreenPause = 1.5;
    // Game seconds the last level's end screen stays up before the run ends, so a recording
    // holds the end sound and the lowered music after it.
    static constexpr double kLastScreenHold = 4.0;

private:
    struct Pointer {
        int id;
        bool down = false;
        engine::Vec2 at{0, 0};
    };
    void press(engine::World& w, Pointer& p, engine::Vec2 at);
    void move(engine::World& w, Pointer& p, engine::Vec2 at);
    void release(engine::World& w, Pointer& p);
    void release_all(engine::World& w);
    void plan_fight();
    void tap(engine::World& w);
    void steer(engine::World& w);
    void drag_slider(engine::World& w);
    // On an end screen or the rate prompt: its button, after a look. False when none shows.
    bool answer_screens(engine::World& w);
    void refresh_rivals(engine::World& w);
    // On the home screen: past the info dialog, then Play. False elsewhere.
    bool leave_home(engine::World& w);
    // The welcome bonus and the wheel, when their screens are up: claim, spin, then back out.
    // True while it is busy with them.
    bool bonus_and_wheel(engine::World& w);
    bool wheel_was_spinning_ = false;

    // The widgets and kites it plays with, found by name once a scene and kept while there.
    class Sights {
    public:
        engine::GameObject* kite(engine::World& w);
        engine::GameObject* anchor(engine::World& w);
        engine::Slider* slider(engine::World& w);
        engine::VirtualJoystick* stick(engine::World& w);
        engine::RectTransform* slider_rect(engine::World& w);
        engine::RectTransform* stick_rect(engine::World& w);
        engine::RectTransform* tap_rect(engine::World& w);

    private:
        engine::Ref<engine::GameObject> kite_, anchor_;
        engine::Ref<engine::Slider> slider_;
        engine::Ref<engine::VirtualJoystick> stick_;
        engine::Ref<engine::RectTransform> slider_rect_, stick_rect_, tap_rect_;
    };

    engine::Random rng_;
    Sights sights_;
    AutoplayStats stats_;
    AdWatch ads_;
    ShopTrip shop_;
    Pointer slider_{21}, stick_{22}, tap_{23}, menu_{24};

    // Fight taps.
    float last_patch_ = 0.0f;
    int last_player_cut_ = 0;
    float last_cut_kites_ = 0.0f;
    double fight_start_ = -1;  // game time
    int taps_planned_ = 0;
    int taps_done_ = 0;
    bool tap_release_next_ = false;

    // String length.
    double next_slider_change_ = 0;
    float slider_target_ = 0;  // display metres, 0 = none
    int slider_drag_frames_ = 0;

    // Steering.
    std::vector<engine::Ref<AI_Kite>> rivals_;
    long long rivals_scanned_at_ = -1000;
    engine::Ref<AI_Kite> target_;
    float along_ = 0.6f;  // where on the target's string to cross, 0 anchor .. 1 kite
    double retarget_at_ = 0;
    double overshoot_until_ = -1;
    engine::Vec2 steer_dir_{0, 1};  // screen direction, y down

    // Logs what it saw and when, in real seconds since the start ("Autoplay 31.52 s: rival
    // cut"), to set against a recording of the run.
    void note(engine::World& w, const char* what);

    int level_limit_ = 0;
    bool end_shown_ = false;
    engine::Ref<PlayArea> level_seen_;
    double last_end_at_ = -1;     // game time the last level's screen showed
    bool held_ = false;           // ... and it has stayed up long enough
    double screen_seen_at_ = -1;  // unscaled time
    // The balance is read again only once the store has been written.
    const engine::Prefs* coins_read_in_ = nullptr;
    std::uint64_t coins_read_at_ = 0;
};

}  // namespace kite_app
