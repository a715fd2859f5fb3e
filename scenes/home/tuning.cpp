#include "scenes/home/tuning.h"

#include <algorithm>
#include <memory>
#include <string>

#include "art/city.h"
#include "art/kites.h"
#include "art/props.h"
#include "art/sky.h"
#include "art/sounds.h"
#include "art/ui_skin.h"
#include "art/wheel.h"
#include "game/home/fortune_wheel_manager.h"
#include "game/home/home_screen.h"

namespace home {

namespace {

HomeTuning make_default() {
    HomeTuning t;
    t.weathers = {{"Day"}, {"Evening"}, {"Night"}};

    // A few kites already up: they tell a new player at once what the game is about.
    t.layout.kites = {
        {7, {250, 250}, 150, 9, 3.4f, 12},  {23, {1010, 230}, 130, 7, 2.8f, 10}, {41, {330, 420}, 80, 10, 3.9f, 8},
        {58, {1190, 150}, 70, 12, 3.1f, 7}, {80, {1050, 440}, 100, 8, 4.2f, 9},  // clear of the share and rate buttons
    };

    using P = InfoRow::Picture;
    t.texts.info_rows = {
        {P::Khech, "Khech pulls your string in: the kite climbs and comes closer."},
        {P::Dhil, "Dhil lets the string out: the kite flies further away."},
        {P::Slider, "The slider sets how much string you want out; the kite follows it."},
        {P::Joystick, "The stick steers your kite across the sky."},
        {P::Tap, "Strings crossed? Tap fast, more than 3 times, to cut the rival's kite!"},
    };

    // Painted when first shown: a start that never opens the shop paints none of its kites.
    for (int w = 1; w <= static_cast<int>(t.weathers.size()); ++w) {
        t.skies.push_back(engine::make_texture_on_first_use("Home_Sky_" + art::sky_light(w).name,
                                                            [w] { return art::sky_look(w).image; }));
        t.skylines.push_back(
            engine::make_texture_on_first_use("Home_Skyline_" + std::to_string(w), [w] { return art::skyline(w); }));
    }
    for (int i = 0; i < art::kUiImageCount; ++i) {
        const auto id = static_cast<art::UiImage>(i);
        t.ui_images.push_back(
            engine::make_texture_on_first_use(std::string(art::ui_image_name(id)), [id] { return art::ui_image(id); }));
    }
    for (int i = 0; i < art::kKiteDesignCount; ++i) {
        t.kite_names.push_back(art::kite_design_name(i));
        t.all_kites.push_back(engine::make_texture_on_first_use("Shop_Kite_" + std::to_string(i + 1),
                                                                [i] { return art::kite_design(i); }));
    }
    t.bunting = engine::make_texture_on_first_use("Home_Bunting", [] { return art::bunting_strip(); });
    t.white = engine::make_texture("Home_White", engine::Image(4, 4, {255, 255, 255, 255}));
    t.click_sound = art::sound(art::SoundId::Click);
    t.buy_sound = art::sound(art::SoundId::Buy);

    // The wheel's sector k sits k x 45 degrees counter-clockwise from the top; a spin turns the
    // wheel clockwise and rests at -45 k, so sector k carries the payout of that resting angle.
    std::vector<int> prizes;
    for (int k = 0; k < art::kWheelSectors; ++k) prizes.push_back(FortuneWheelManager::coins_for_angle(-45 * k));
    t.wheel_face = engine::make_texture_on_first_use("Fortune_Wheel", [prizes] { return art::fortune_wheel(prizes); });
    t.wheel_pointer = engine::make_texture_on_first_use("Wheel_Pointer", [] { return art::wheel_pointer(); });
    t.spin_sound = art::wheel_spin_sound_on_first_use(
        art::sound(art::SoundId::WheelTick), FortuneWheelManager::kSpinSeconds,
        FortuneWheelManager::kFullTurns + 22.5f);  // the clicks end on the sector's middle
    t.coin_sound = art::sound(art::SoundId::Coin);
    t.alert_sound = art::sound(art::SoundId::Alert);
    return t;
}

}  // namespace

int HomeTuning::weather_index(int weather) const {
    if (weathers.empty()) return -1;
    return std::clamp(weather, 1, static_cast<int>(weathers.size())) - 1;
}

engine::TexturePtr HomeTuning::kite_picture(int kite_number) const {
    if (kite_number < 1 || kite_number > static_cast<int>(all_kites.size())) return nullptr;
    return all_kites[static_cast<std::size_t>(kite_number - 1)];
}

std::vector<int> KitePrices::list(int kite_count) const {
    std::vector<int> out;
    int coin_rank = 0, video_rank = 0;
    for (int n = 1; n <= kite_count; ++n) {
        if (n == 1) {
            out.push_back(0);
        } else if (HomeScreen::is_video_kite(n)) {
            out.push_back(first_videos + video_rank++ / std::max(1, videos_every));
        } else {
            const long long r = coin_rank++;
            const long long raw = first_coins + step * r + bend * r * r;
            const long long unit = std::max(1, round_to);
            out.push_back(static_cast<int>((raw + unit / 2) / unit * unit));
        }
    }
    return out;
}

// Shared, not copied: callers ask for it in loops and every frame.
const HomeTuning& default_tuning() {
    static const HomeTuning cached = make_default();
    return cached;
}

}  // namespace home
