#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "engine/ui/ui.h"
#include "game/flight/ai_kite.h"
#include "game/flight/kite_fly.h"
#include "game/home/fortune_wheel_manager.h"
#include "game/home/home_screen.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "game/state/scenes.h"
#include "scenes/home/names.h"
#include "scenes/kite_fly/names.h"

namespace kite_app {

namespace {

namespace n = kite_fly_names;
using engine::Vec2;
using engine::Vec3;

// The bot looks at the screen as laid out for the canvas: 1280x720.
constexpr int kViewW = static_cast<int>(engine::kCanvasWidth);
constexpr int kViewH = static_cast<int>(engine::kCanvasHeight);

// Seconds into a fight of tap i: even steps that fit six taps well inside the 1.6 s.
double tap_time(int i) { return 0.12 + 0.24 * i; }

template <class T>
T* find_component(engine::World& w, const char* name) {
    engine::GameObject* o = w.find(name);
    return o ? o->get_component<T>() : nullptr;
}

bool widget_rect(engine::RectTransform* rt, engine::Rect& out) {
    if (!rt || !rt->game_object().active_in_hierarchy()) return false;
    out = rt->rect();
    return true;
}

bool widget_rect(engine::World& w, const char* name, engine::Rect& out) {
    return widget_rect(find_component<engine::RectTransform>(w, name), out);
}

// What find() would give now, from what it gave before: a kept thing still there and showing
// is the one it finds (the scene's names are its own); anything else is looked up again.
bool still_seen(const engine::GameObject& o) { return o.live() && o.active_in_hierarchy(); }

template <class T>
T* seen(engine::World& w, engine::Ref<T>& kept, const char* name) {
    if (T* t = kept.get(); t && still_seen(t->game_object())) return t;
    kept = find_component<T>(w, name);
    return kept.get();
}

engine::GameObject* seen(engine::World& w, engine::Ref<engine::GameObject>& kept, const char* name) {
    if (engine::GameObject* o = kept.get(); o && still_seen(*o)) return o;
    kept = w.find(name);
    return kept.get();
}

}  // namespace

engine::GameObject* Autoplay::Sights::kite(engine::World& w) { return seen(w, kite_, n::kPlayerKite); }
engine::GameObject* Autoplay::Sights::anchor(engine::World& w) { return seen(w, anchor_, n::kPlayerAnchor); }
engine::Slider* Autoplay::Sights::slider(engine::World& w) { return seen(w, slider_, n::kSlider); }
engine::VirtualJoystick* Autoplay::Sights::stick(engine::World& w) { return seen(w, stick_, n::kJoystick); }
engine::RectTransform* Autoplay::Sights::slider_rect(engine::World& w) { return seen(w, slider_rect_, n::kSlider); }
engine::RectTransform* Autoplay::Sights::stick_rect(engine::World& w) { return seen(w, stick_rect_, n::kJoystick); }
engine::RectTransform* Autoplay::Sights::tap_rect(engine::World& w) { return seen(w, tap_rect_, n::kTapButton); }

Autoplay::Autoplay(std::uint64_t seed, int level_limit)
    : rng_(seed ^ 0x6b697465ull), ads_(seed), level_limit_(level_limit) {}

bool Autoplay::done() const { return level_limit_ > 0 && stats_.levels >= level_limit_ && held_; }

std::string Autoplay::summary() const {
    if (level_limit_ > 0)
        return "levels=" + std::to_string(stats_.levels) + " won=" + std::to_string(stats_.won) +
               " lost=" + std::to_string(stats_.lost) + " rivals_cut=" + std::to_string(stats_.rivals_cut) +
               " coins=" + std::to_string(stats_.coins) + " kites_owned=" + std::to_string(stats_.kites_owned) +
               " spins=" + std::to_string(stats_.spins) + ads_.summary_part() +
               " frames=" + std::to_string(stats_.frames);
    return "fights=" + std::to_string(stats_.fights) + " rivals_cut=" + std::to_string(stats_.rivals_cut) +
           " player_cut=" + std::to_string(stats_.player_cuts) + " frames=" + std::to_string(stats_.frames);
}

void Autoplay::note(engine::World& w, const char* what) {
    char line[80];
    std::snprintf(line, sizeof line, "Autoplay %.2f s: %s", w.unscaled_time(), what);
    w.log().write(line);
}

void Autoplay::on_log(std::string_view line) {
    if (line == "Patch Enter") ++stats_.fights;
}

void Autoplay::press(engine::World& w, Pointer& p, Vec2 at) {
    w.input().pointer_event({engine::PointerPhase::Down, p.id, at});
    p.down = true;
    p.at = at;
}

void Autoplay::move(engine::World& w, Pointer& p, Vec2 at) {
    if (!p.down) return;
    w.input().pointer_event({engine::PointerPhase::Move, p.id, at});
    p.at = at;
}

void Autoplay::release(engine::World& w, Pointer& p) {
    if (!p.down) return;
    w.input().pointer_event({engine::PointerPhase::Up, p.id, p.at});
    p.down = false;
}

void Autoplay::release_all(engine::World& w) {
    release(w, slider_);
    release(w, stick_);
    release(w, tap_);
    slider_drag_frames_ = 0;
}

void Autoplay::plan_fight() {
    const bool win = rng_.value() < kWinShare;
    taps_planned_ = win ? rng_.range_int(4, 6) : rng_.range_int(0, 3);
    taps_done_ = 0;
}

void Autoplay::tap(engine::World& w) {
    if (tap_.down) {  // a tap is one frame down, then up
        release(w, tap_);
        return;
    }
    if (taps_done_ >= taps_planned_ || w.time() - fight_start_ < tap_time(taps_done_)) return;
    engine::Rect r;
    if (!widget_rect(sights_.tap_rect(w), r)) return;
    press(w, tap_, r.center());
    ++taps_done_;
}

void Autoplay::drag_slider(engine::World& w) {
    auto* s = sights_.slider(w);
    engine::Rect r;
    if (!s || !widget_rect(sights_.slider_rect(w), r) || s->max_value <= s->min_value) return;
    auto x_of = [&](float v) { return r.x + (v - s->min_value) / (s->max_value - s->min_value) * r.w; };
    const float y = r.center().y;
    if (slider_.down) {
        // Slide the finger over a few frames, as a thumb would, then lift it.
        constexpr int kDragFrames = 8;
        ++slider_drag_frames_;
        const float t = std::min(1.0f, static_cast<float>(slider_drag_frames_) / kDragFrames);
        const float from = x_of(std::clamp(s->value(), s->min_value, s->max_value));
        const float to = x_of(std::clamp(slider_target_, s->min_value, s->max_value));
        if (slider_drag_frames_ > kDragFrames) release(w, slider_);
        else move(w, slider_, {from + (to - from) * t, y});
        return;
    }
    if (slider_target_ > 0 && std::fabs(s->value() - slider_target_) > 8.0f) {
        slider_drag_frames_ = 0;
        press(w, slider_, {x_of(s->value()), y});
    }
}

void Autoplay::refresh_rivals(engine::World& w) {
    if (stats_.frames - rivals_scanned_at_ < 15) return;
    rivals_scanned_at_ = stats_.frames;
    rivals_.clear();
    for (const auto& o : w.objects()) {
        // Rivals fly on the kites the rival template makes: the name is a cheaper first look
        // than the component list, and its length cheaper still.
        if (o->name() != std::string_view(n::kRivalKite) || !o->active_in_hierarchy()) continue;
        if (auto* ai = o->get_component<AI_Kite>(); ai && ai->Cut_AIKite == 0 && ai->StartPOS.get())
            rivals_.emplace_back(ai);
    }
}

void Autoplay::steer(engine::World& w) {
    engine::GameObject* kite = sights_.kite(w);
    engine::GameObject* anchor = sights_.anchor(w);
    auto* stick = sights_.stick(w);
    engine::Rect stick_rect;
    if (!kite || !anchor || !stick || !widget_rect(sights_.stick_rect(w), stick_rect)) return;
    const double now = w.time();
    refresh_rivals(w);

    const Vec3 pk = kite->transform().position();
    const Vec3 pa = anchor->transform().position();
    const float length = engine::distance(pk, pa);

    // A new rival to chase now and then, or when the last one is gone.
    AI_Kite* target = target_.get();
    if (target && target->Cut_AIKite != 0) target = nullptr;
    if (!target || now >= retarget_at_) {
        target_ = nullptr;
        if (!rivals_.empty()) {
            const auto pick = static_cast<std::size_t>(rng_.range_int(0, static_cast<int>(rivals_.size()) - 1));
            target_ = rivals_[pick];
        }
        target = target_.get();
        along_ = rng_.range_float(0.45f, 0.85f);
        retarget_at_ = now + rng_.range_float(8.0f, 14.0f);
        overshoot_until_ = -1;
    }
    if (now >= next_slider_change_) {
        slider_target_ = rng_.range_float(700.0f, 1500.0f);
        next_slider_change_ = now + rng_.range_float(10.0f, 16.0f);
    }

    const auto kite_px = engine::world_to_screen(w, pk, kViewW, kViewH);
    if (target && kite_px && now >= overshoot_until_) {
        const Vec3 a = target->StartPOS.get()->transform().position();
        const Vec3 r = target->transform().position();
        const Vec3 q = a + (r - a) * along_;
        const float reach = engine::distance(q, pa);
        // The string must be longer than the way to the crossing point, or it passes in front.
        if (reach + 3.0f > length) slider_target_ = std::clamp((reach + 8.0f) * 20.0f, slider_target_, 1950.0f);
        // Where the kite is when its string runs through the crossing point.
        const Vec3 spot = pa + glm::normalize(q - pa) * std::max(length, reach + 1.0f);
        if (const auto spot_px = engine::world_to_screen(w, spot, kViewW, kViewH)) {
            const Vec2 d = *spot_px - *kite_px;
            if (glm::length(d) < 30.0f) {
                overshoot_until_ = now + rng_.range_float(0.6f, 1.2f);  // sweep on through it
            } else {
                steer_dir_ = glm::normalize(d);
            }
        }
    } else if (!target && now >= overshoot_until_) {
        // Nobody to chase: drift in wide turns.
        const float a = rng_.range_float(0.0f, 2.0f * engine::kPi);
        steer_dir_ = {std::cos(a), std::sin(a)};
        overshoot_until_ = now + 1.5;
    }
    // Keep well above the terraces.
    if (pk.y < pa.y + 4.0f) steer_dir_ = glm::normalize(steer_dir_ + Vec2(0, -1.5f));

    const Vec2 at = stick_rect.center() + steer_dir_ * stick->radius * 0.85f;
    if (!stick_.down) press(w, stick_, at);
    else if (glm::length(at - stick_.at) > 0.5f) move(w, stick_, at);
}

bool Autoplay::answer_screens(engine::World& w) {
    PlayArea* level = PlayArea::instance.get();
    if (!level) return false;
    const auto up = [](const engine::Ref<engine::GameObject>& o) {
        const engine::GameObject* g = o.get();
        return g && g->active_in_hierarchy();
    };
    // The last level's screen is left up: the run ends on it.
    if (last_level()) {
        release_all(w);
        release(w, menu_);
        return true;
    }
    const bool rate = up(level->Rate_Dialog), won = up(level->LevelUP_Can), lost = up(level->GameOver_Can);
    if (!rate && !won && !lost) {
        screen_seen_at_ = -1;
        ads_.screen_gone();
        return false;
    }
    release_all(w);
    if (menu_.down) {  // a tap is one frame down, then up
        release(w, menu_);
        return true;
    }
    // A moment to read the screen first, as a player would.
    if (screen_seen_at_ < 0) screen_seen_at_ = w.unscaled_time();
    if (w.unscaled_time() - screen_seen_at_ < kScreenPause) return true;
    // A trip to the shop comes first; else now and then the screen's video.
    const char* answer = rate                         ? n::kRateLaterButton
                         : won && shop_.wants_home(w) ? n::kLevelUpHomeButton
                         : won                        ? ads_.choose(w, n::kTripleRewardButton, n::kNextButton)
                                                      : ads_.choose(w, n::kSkipLevelButton, n::kRetryButton);
    engine::Rect r;
    if (answer && widget_rect(w, answer, r)) {
        press(w, menu_, r.center());
        screen_seen_at_ = -1;
        target_ = nullptr;
        rivals_.clear();
        rivals_scanned_at_ = -1000;
    }
    return true;
}

bool Autoplay::leave_home(engine::World& w) {
    HomeScreen* home = HomeScreen::instance.get();
    if (!home) return false;
    if (menu_.down) {  // a tap is one frame down, then up
        release(w, menu_);
        return true;
    }
    if (bonus_and_wheel(w)) return true;
    // Prompts a player answers before anything else: take the special reward's coins, rate later.
    for (const auto& [dialog, answer] : {std::pair{home_names::kSpecialDialog, home_names::kSpecialTake},
                                         std::pair{home_names::kRateDialog, home_names::kRateLater}}) {
        const engine::GameObject* d = w.find(dialog);
        engine::Rect r;
        if (d && d->active_in_hierarchy() && widget_rect(w, answer, r)) {
            press(w, menu_, r.center());
            return true;
        }
    }
    const engine::GameObject* info = home->Info_Dialog.get();
    const bool info_up = info && info->active_in_hierarchy();
    const char* shop_tap = info_up ? nullptr : shop_.next_tap(w);
    const char* answer = info_up ? home_names::kInfoOk : shop_tap ? shop_tap : home_names::kPlayButton;
    engine::Rect r;
    if (widget_rect(w, answer, r)) press(w, menu_, r.center());
    return true;
}

bool Autoplay::bonus_and_wheel(engine::World& w) {
    HomeScreen* home = HomeScreen::instance.get();
    auto is_up = [](const engine::Ref<engine::GameObject>& o) { return o.get() && o.get()->active_in_hierarchy(); };
    auto tap_if_usable = [&](const char* name) {
        auto* b = find_component<engine::Button>(w, name);
        engine::Rect r;
        if (b && b->interactable && widget_rect(w, name, r)) press(w, menu_, r.center());
    };
    if (is_up(home->DailyReward_Canvas)) {
        tap_if_usable(home_names::kClaimButton);
        return true;
    }
    if (!is_up(home->Spin_Canvas)) return false;
    auto* wheel = home->Spin_Canvas.get()->get_component<FortuneWheelManager>();
    // Count a spin when the wheel starts turning.
    if (wheel && wheel->spinning() && !wheel_was_spinning_) ++stats_.spins;
    wheel_was_spinning_ = wheel && wheel->spinning();
    if (w.prefs().get_int(keys::TOTAL_SPIN) > 0) tap_if_usable(home_names::kTurnButton);
    else if (!wheel_was_spinning_) tap_if_usable(home_names::kWheelBackButton);  // shown once the prize is in
    return true;
}

void Autoplay::before_frame(engine::World& w) {
    // The level's flags are statics: until the scene's first frame has reset them they may
    // hold whatever an earlier level left there.
    if (stats_.frames == 0) return;
    if (AdWatch::ad_up(w)) {  // a player sits through the ad
        release_all(w);
        release(w, menu_);
        return;
    }
    if (leave_home(w)) return;
    if (answer_screens(w)) return;
    if (Kite_Fly::Cut_PlayerKite == 1 || !sights_.kite(w)) {
        release_all(w);
        return;
    }
    if (Kite_Fly::Kite_Patch == 1.0f) {
        release(w, stick_);  // steering does nothing in a fight; both hands on the tap
        release(w, slider_);
        tap(w);
        return;
    }
    release(w, tap_);
    drag_slider(w);
    steer(w);
}

void Autoplay::after_frame(engine::World& w) {
    if (stats_.frames++ == 0) {
        last_patch_ = Kite_Fly::Kite_Patch;
        last_cut_kites_ = PlayArea::Cut_Kites;
        last_player_cut_ = Kite_Fly::Cut_PlayerKite;
        return;
    }
    const float patch = Kite_Fly::Kite_Patch;
    if (patch == 1.0f && last_patch_ != 1.0f) {
        fight_start_ = w.time();
        plan_fight();
        note(w, "string fight");
    }
    if (patch != 1.0f && last_patch_ == 1.0f) retarget_at_ = w.time() + 0.5;  // that one is settled
    last_patch_ = patch;

    const float cut = PlayArea::Cut_Kites;
    if (cut > last_cut_kites_) {
        stats_.rivals_cut += static_cast<int>(std::lround(cut - last_cut_kites_));
        note(w, "rival cut");
    }
    last_cut_kites_ = cut;

    const int player_cut = Kite_Fly::Cut_PlayerKite;
    if (player_cut == 1 && last_player_cut_ != 1) {
        ++stats_.player_cuts;
        note(w, "player's kite cut");
    }
    last_player_cut_ = player_cut;

    // A level ends when its screen shows; the coins are paid by then.
    const PlayArea* level = PlayArea::instance.get();
    if (level && level_seen_.get() != level) note(w, "level in play");
    level_seen_ = PlayArea::instance;
    const auto up = [](const engine::Ref<engine::GameObject>& o) {
        const engine::GameObject* g = o.get();
        return g && g->active_in_hierarchy();
    };
    const bool won = level && up(level->LevelUP_Can), lost = level && up(level->GameOver_Can);
    if ((won || lost) && !end_shown_) {
        ++stats_.levels;
        ++(won ? stats_.won : stats_.lost);
        note(w, won ? "level-complete screen" : "game-over screen");
        if (last_level()) last_end_at_ = w.time();
    }
    if (last_level() && last_end_at_ >= 0) held_ = w.time() - last_end_at_ >= kLastScreenHold;
    end_shown_ = won || lost;
    if (const engine::Prefs& prefs = w.prefs(); &prefs != coins_read_in_ || prefs.revision() != coins_read_at_) {
        stats_.coins = prefs.get_int(keys::M_TOTAL_COINS);
        coins_read_in_ = &prefs;
        coins_read_at_ = prefs.revision();
    }
    shop_.after_frame(w);
    stats_.kites_owned = shop_.kites_owned_now(w);
    ads_.after_frame(w);
}

}  // namespace kite_app
