#pragma once
// The home scene built as the game builds it, driven frame by frame through its real buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/home/home_screen.h"
#include "game/state/prefs_keys.h"
#include "scenes/home/names.h"
#include "scenes/registry.h"

namespace home_test {

namespace n = home_names;
using engine::GameObject;
using engine::Vec2;
using engine::World;

constexpr double kDt = 1.0 / 60.0;

inline int count_named(World& w, const std::string& name) {
    int c = 0;
    for (auto& o : w.objects())
        if (o->is_alive() && o->name() == name) ++c;
    return c;
}

// Includes inactive objects, which World::find skips.
inline GameObject* named(World& w, const std::string& name) {
    for (auto& o : w.objects())
        if (o->is_alive() && o->name() == name) return o.get();
    return nullptr;
}

// Switched on itself, whether or not its dialog is open.
inline bool on(World& w, const std::string& name) {
    GameObject* o = named(w, name);
    return o && o->active_self();
}

inline bool shown(World& w, const std::string& name) {
    GameObject* o = named(w, name);
    return o && o->active_in_hierarchy();
}

class HomeSceneTest : public ::testing::Test {
protected:
    World w;

    void SetUp() override {
        register_scenes(w);
        // The play buttons go through the loading scene; here it is an empty stand-in.
        if (!w.has_scene("Loading")) w.register_scene("Loading", 1, [](World&) {});
        bonus_taken_today();  // the bonus's own tests open it again
    }

    void open_home() {
        ASSERT_TRUE(w.load_scene_now("Home"));
        w.step(kDt);
    }

    // The daily bonus already taken today, so its screen stays shut over the home screen.
    void bonus_taken_today() {
        prefs().set_string(keys::ACCEPT_DAY, w.test_device().clock.weekday_name());
        prefs().set_int(keys::FIRSTTIME_SET, keys::kMarkerDone);
        prefs().set_int(keys::INC_VALUE, 2);
    }

    HomeScreen* screen() { return HomeScreen::instance.get(); }
    engine::Prefs& prefs() { return w.prefs(); }

    // A finger down and up on the middle of a widget, one frame each.
    void tap(const std::string& name) {
        GameObject* o = named(w, name);
        ASSERT_NE(o, nullptr) << name;
        ASSERT_TRUE(o->active_in_hierarchy()) << name << " is not on screen";
        const Vec2 at = o->get_component<engine::RectTransform>()->rect().center();
        tap_at(at);
    }
    void tap_at(Vec2 at) {
        w.input().pointer_event({engine::PointerPhase::Down, 1, at});
        w.step(kDt);
        w.input().pointer_event({engine::PointerPhase::Up, 1, at});
        w.step(kDt);
    }
    void back_key() {
        w.input().back_pressed();
        w.step(kDt);
    }
    // A player who has been here before and closed the info dialog.
    void returning_player() {
        prefs().set_int(keys::FirstTime_Set_LVL_INDIA, 100);
        prefs().set_int(keys::FirstTime_Open, 100);
    }
};

}  // namespace home_test
