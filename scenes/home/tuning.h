#pragma once
// Every designer value of the home scene "Home" in one place: the layout (canvas units of
// the 1280x720 layout, y down), the colours, the words of the dialogs and the art.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"

namespace home {

struct Palette {
    engine::Color gold{1.0f, 0.80f, 0.18f, 1};
    engine::Color saffron{1.0f, 0.55f, 0.10f, 1};
    engine::Color panel{0.30f, 0.06f, 0.26f, 0.97f};  // deep magenta behind the dialogs' words
    engine::Color panel_rim{1.0f, 0.72f, 0.16f, 1};
    engine::Color shade{0.04f, 0.01f, 0.08f, 0.62f};  // dims the home screen under a dialog
    engine::Color white{1, 1, 1, 1};
    engine::Color cream{1.0f, 0.95f, 0.82f, 1};
    engine::Color switch_on{0.20f, 0.70f, 0.30f, 1};
    engine::Color switch_off{0.45f, 0.42f, 0.48f, 1};
    engine::Color top_bar{0.10f, 0.03f, 0.14f, 0.55f};
};

// One kite drifting over the home screen's sky.
struct FloatingKite {
    int kite_number = 1;
    engine::Vec2 center;
    float size = 120;
    float sway_degrees = 8;  // either side of upright
    float sway_seconds = 3;  // one full swing
    float bob_pixels = 10;   // up and down
};

struct WeatherChoice {
    std::string caption;
};

struct HomeLayout {
    // Title and the bar along the top.
    engine::Vec2 title_center{640, 112};
    int title_font = 92;
    std::string title = "KITE FIGHT";
    engine::Vec2 subtitle_center{640, 182};
    int subtitle_font = 30;
    std::string subtitle = "Rule the rooftop sky";
    float top_bar_height = 64;
    engine::Vec2 coins_center{1140, 34};  // the coin icon sits left of the number
    int coins_font = 36;
    engine::Vec2 credit_center{1140, 96};  // "+N" under the coins while a credit is on its way
    int credit_font = 40;
    engine::Vec2 cuts_center{150, 34};
    int cuts_font = 26;

    // Play, with the level above it, and the two modes under it.
    engine::Vec2 level_center{640, 262};
    int level_font = 40;
    engine::Vec2 play_center{640, 352};
    engine::Vec2 play_size{360, 128};
    int play_font = 64;
    engine::Vec2 mode1_center{520, 468};
    engine::Vec2 mode2_center{760, 468};
    engine::Vec2 mode_size{220, 78};
    int mode_font = 30;
    std::string mode1_caption = "Classic";
    std::string mode2_caption = "Festival";

    // Weather choice along the bottom, over the skyline.
    float weather_y = 616;
    float weather_spacing = 215;  // room for the chosen one drawn larger
    engine::Vec2 weather_size{160, 100};
    int weather_font = 24;
    float glow_rim = 6;
    std::string weather_heading = "Choose the sky";
    float weather_heading_y = 540;

    // Round buttons down the left edge.
    engine::Vec2 info_center{70, 470};
    engine::Vec2 settings_center{70, 570};
    engine::Vec2 exit_center{70, 670};
    float side_button_size = 84;
    int side_font = 22;
    int side_symbol_font = 44;  // the ? and the gear

    // Decoration.
    float skyline_height = 260;
    float bunting_y = 80;
    float bunting_tile_width = 256;
    std::vector<FloatingKite> kites;
};

struct DialogLayout {
    engine::Vec2 info_size{960, 620};
    float info_row_height = 84;
    float info_picture = 72;
    int info_font = 26;
    engine::Vec2 settings_size{640, 400};
    engine::Vec2 small_size{620, 320};  // quit and rate
    int title_font = 44;
    int body_font = 30;
    engine::Vec2 button_size{200, 76};
    int button_font = 32;
    engine::Vec2 slider_size{320, 32};
    float slider_handle = 52;
    engine::Vec2 switch_size{150, 64};
    float rim = 6;
};

// The words of the dialogs.
struct InfoRow {
    enum class Picture { Khech, Dhil, Slider, Joystick, Tap };
    Picture picture;
    std::string words;
};

struct HomeTexts {
    std::string info_title = "How to fly";
    std::vector<InfoRow> info_rows;
    std::string info_ok = "Let's fly!";
    std::string settings_title = "Settings";
    std::string volume = "Volume";
    std::string vibration = "Vibration";
    std::string on = "ON";
    std::string off = "OFF";
    std::string done = "Done";
    std::string quit_title = "Leave the rooftops?";
    std::string quit_body = "Your coins and level are saved.";
    std::string yes = "Yes";
    std::string no = "No";
    std::string rate_title = "Enjoying the fight?";
    std::string rate_body = "A few stars help other flyers find us.";
    std::string rate_now = "Rate us";
    std::string later = "Later";
    std::string play = "PLAY";
    std::string info_button = "?";
    std::string settings_button = "\u2699";  // a gear
    std::string exit_button = "Exit";
    std::string cuts_prefix = "Kites cut: ";
};

// ---- The kite shop ----

// What the kites cost. A level pays about 57 coins a rival (15 to 24 for the cut, 30 to 44 at
// the level's end) and the first levels have 2 to 4 rivals, so the first coin kite is within
// reach after the first won level and each later one takes a level or two more:
//   coin kite r (r = 0 for kite 2, counting only coin kites) costs
//   first_coins + step * r + bend * r * r, rounded to round_to: 200, 300, 400, 550 ... 23 500.
// Video kites need more videos the later they come: first_videos, one more every videos_every.
struct KitePrices {
    int first_coins = 200;
    int step = 100;
    int bend = 3;
    int round_to = 50;
    int first_videos = 3;
    int videos_every = 6;

    // Entry n - 1 is kite n's price, coins or videos; entry 0 (kite 1, owned from the start) is 0.
    std::vector<int> list(int kite_count) const;
};

struct ShopLayout {
    engine::Vec2 open_center{1190, 662};  // the home panel's "Kites" button
    engine::Vec2 open_size{150, 80};
    int open_font = 32;
    engine::Vec2 title_center{640, 112};
    int title_font = 64;
    engine::Vec2 number_center{640, 172};
    int number_font = 28;
    engine::Vec2 kite_center{640, 340};
    float kite_size = 256;   // twice the pictures' size: crisp edges
    float kite_plate = 330;  // the round light behind the kite
    engine::Vec2 name_center{640, 500};
    int name_font = 36;
    engine::Vec2 in_use_center{640, 545};
    int in_use_font = 26;
    float arrow_offset = 270;  // prev and next, either side of the kite
    float arrow_size = 110;
    int arrow_font = 60;
    engine::Vec2 buy_center{640, 625};
    engine::Vec2 buy_size{520, 100};
    int price_font = 40;
    engine::Vec2 buy_button_size{250, 76};
    int buy_font = 28;
    engine::Vec2 fly_center{1110, 640};
    engine::Vec2 fly_size{260, 90};
    int fly_font = 34;
    engine::Vec2 back_to_mine_center{170, 640};
    engine::Vec2 back_to_mine_size{260, 76};
    int back_to_mine_font = 26;
    engine::Vec2 close_center{80, 60};
    float close_size = 80;
    engine::Vec2 coins_center{1140, 60};
    int coins_font = 36;
    engine::Vec2 dialog_size{640, 330};
    engine::Vec2 notice_center{640, 200};
    engine::Vec2 notice_size{640, 70};
    int notice_font = 28;
    int burst_count = 80;
    float burst_speed = 620;
    float burst_seconds = 1.0f;
};

struct ShopTexts {
    std::string open = "Kites";
    std::string title = "Kite Shop";
    std::string in_use = "You fly this kite";
    std::string prev = "<";
    std::string next = ">";
    std::string buy = "Buy";
    std::string watch = "Watch video";
    std::string fly = "Fly it!";
    std::string back_to_mine = "Back to my kite";
    std::string close = "X";
    std::string buy_title = "Buy this kite?";
    std::string buy_body = "{name} for {price} coins";  // {name} and {price} filled in
    std::string short_title = "Not enough coins";
    std::string short_body = "It costs {price}; you have {coins}.\nWatch a video for 1250 coins?";
    std::string watch_money = "Watch video";
    std::string later = "Later";
    std::string no_videos = "Videos are not available right now";
};

// ---- Welcome bonus, fortune wheel, special reward, share and rate ----

struct BonusLayout {
    engine::Vec2 panel_size{900, 560};
    engine::Vec2 day_size{104, 130};  // one tile of the seven-day row
    float day_spacing = 116;
    float days_y = -90;  // from the panel's middle
    int day_font = 22;
    float amount_y = 60;
    int amount_font = 72;
    float coin_size = 70;
    engine::Vec2 claim_offset{0, 190};
    engine::Vec2 claim_size{300, 96};
    int claim_font = 40;
    int burst_count = 48;
    float burst_speed = 460;
};

struct WheelLayout {
    engine::Vec2 wheel_center{430, 380};
    float wheel_size = 560;
    engine::Vec2 pointer_size{64, 80};
    float side_x = 960;  // the column of words and buttons
    float title_y = 110;
    int title_font = 56;
    float spins_y = 190;
    int spins_font = 34;
    float last_win_y = 270;
    int last_win_font = 28;
    float delta_y = 340;
    int delta_font = 64;
    engine::Vec2 turn_size{300, 100};
    float turn_y = 450;
    int turn_font = 44;
    engine::Vec2 video_size{360, 80};
    float video_y = 560;
    int video_font = 26;
    engine::Vec2 back_center{80, 60};
    float back_size = 80;
    engine::Vec2 coins_center{1140, 40};
    int coins_font = 34;
    engine::Vec2 notice_center{960, 640};
    int notice_font = 24;
    engine::Vec2 open_center{70, 370};  // the home panel's wheel button, above "?"
    float open_size = 84;
    int open_font = 22;
};

struct SpecialLayout {
    engine::Vec2 panel_size{760, 440};
    int body_font = 28;
    float amounts_y = 30;
    int amount_font = 52;
    float buttons_y = 150;
    engine::Vec2 button_size{300, 80};
    int button_font = 28;
};

struct ShareLayout {
    engine::Vec2 share_center{1210, 370};  // round buttons down the right edge
    engine::Vec2 rate_center{1210, 470};
    engine::Vec2 more_center{1210, 570};
    float button_size = 84;
    int button_font = 20;
    engine::Vec2 dialog_size{820, 360};
    int text_font = 24;
};

struct BonusWheelTexts {
    std::string bonus_title = "Daily Bonus";
    std::string day_prefix = "Day ";
    std::string claimed = "\u2713";  // a tick
    std::string claim = "CLAIM";
    std::string bonus_note = "Come back tomorrow for the next day's coins";
    std::string wheel_title = "Fortune Wheel";
    std::string last_win = "Last win";
    std::string turn = "SPIN";
    std::string watch_video = "Watch a video: +1 spin";
    std::string back = "X";
    std::string open_wheel = "Spin";
    std::string no_videos = "Videos are not available right now";
    std::string special_title = "Special Reward!";
    std::string special_body = "Three more levels flown: a gift for you.";
    std::string take = "Take coins";
    std::string watch_25x = "Video: x25";
    std::string share = "Share";
    std::string rate = "Rate";
    std::string more = "More";
    std::string share_title = "Share Kite Fight";
    std::string copied = "Copied to the clipboard: paste it to a friend.";
    std::string ok = "OK";
};

struct HomeTuning {
    Palette colors;
    HomeLayout layout;
    DialogLayout dialogs;
    HomeTexts texts;
    std::vector<WeatherChoice> weathers;  // entry n - 1 is weather n, as the gameplay scene counts

    // Art, made once.
    std::vector<engine::TexturePtr> skies;      // same order as weathers
    std::vector<engine::TexturePtr> skylines;   // same order as weathers
    std::vector<engine::TexturePtr> ui_images;  // by art::UiImage
    // The shop: every kite's picture (the one the player then flies), name and price.
    ShopLayout shop;
    ShopTexts shop_texts;
    KitePrices prices;
    std::vector<engine::TexturePtr> all_kites;  // entry n - 1 is kite n
    std::vector<std::string> kite_names;
    engine::Color burst_colors[4] = {
        {1.0f, 0.80f, 0.18f, 1}, {1.0f, 0.45f, 0.10f, 1}, {0.95f, 0.2f, 0.45f, 1}, {0.35f, 0.85f, 0.95f, 1}};
    engine::TexturePtr bunting;
    engine::TexturePtr white;  // plain panels and rims
    engine::AudioClipPtr click_sound;
    engine::AudioClipPtr buy_sound;

    // Welcome bonus, fortune wheel, special reward, share and rate.
    BonusLayout bonus;
    WheelLayout wheel;
    SpecialLayout special;
    ShareLayout share;
    BonusWheelTexts bonus_texts;
    std::string store_link_base = "https://play.google.com";  // scheme and host of the store's pages
    engine::TexturePtr wheel_face;                            // prizes painted where the payout table rests them
    engine::TexturePtr wheel_pointer;
    engine::AudioClipPtr spin_sound;   // the wheel turning
    engine::AudioClipPtr coin_sound;   // coins collected
    engine::AudioClipPtr alert_sound;  // a screen opens

    // The sky and skyline for a stored weather, the nearest one when it is outside the list.
    int weather_index(int weather) const;
    engine::TexturePtr kite_picture(int kite_number) const;
};

// Designer values with the art loaded. The art is made once per process and shared.
const HomeTuning& default_tuning();

}  // namespace home
