/*
 * Builds the home scene in code: a controller object carrying the HomeScreen, a canvas at sort
 * order 0 with the backdrop and home panel, and a canvas at 10 for the dialogs. The builders work
 * in both directions: they store on the screen the labels and glows it will need, and they give
 * buttons handlers that call back into it. That is why the screen is created before any widget,
 * and the dialogs before the side buttons that open them. Shop and bonus screens are added last.
 */
#include "scenes/home/home_scene.h"

#include <string>

#include "game/home/home_screen.h"
#include "game/shell/dialog_auto_close.h"
#include "game/shell/scale_animation.h"
#include "scenes/common/long_lived.h"
#include "scenes/home/bonus_wheel.h"
#include "scenes/home/decor.h"
#include "scenes/home/dialogs.h"
#include "scenes/home/names.h"
#include "scenes/home/shop_panel.h"
#include "scenes/home/widgets.h"

namespace home {

namespace {

namespace n = home_names;
using engine::GameObject;
using engine::Vec2;

// A button handler that reaches the screen through a handle, so a click after the scene is
// gone does nothing.
template <class F>
std::function<void()> on_screen(HomeScreen* screen, F f) {
    // `f` is copied into the handler and runs long after the builder has returned, so it may
    // capture values and handles but no references to a builder's locals.
    engine::Ref<HomeScreen> ref(screen);
    return [ref, f] {
        if (HomeScreen* s = ref.get()) f(*s);
    };
}

void build_backdrop(engine::World& w, GameObject* canvas, const HomeTuning& t) {
    const HomeLayout& l = t.layout;
    GameObject* sky = w.create(n::kBackdrop, canvas);
    stretched(sky);
    // The first picture only stands in until HomeBackdrop's first update; the check is needed
    // because front() on an empty vector is undefined.
    auto* sky_img = picture(sky, t.skies.empty() ? nullptr : t.skies.front());

    for (const FloatingKite& k : l.kites) {
        // Created between the sky and the skyline, so the kites fly in front of the one and behind
        // the other; moving this loop changes the layering.
        GameObject* o = w.create("Floating_Kite", canvas);
        auto* rt = place(o, k.center, {k.size, k.size});
        picture(o, t.kite_picture(k.kite_number));
        auto* sway = o->add_component<KiteSway>();
        // Read after place() has set it: KiteSway writes rest plus the bob on each update, so a
        // rest left at its default would pull the kite away from its spot.
        sway->rest = rt->anchored_position;
        sway->degrees = k.sway_degrees;
        sway->period = k.sway_seconds;
        sway->bob = k.bob_pixels;
        // Radians taken from the position, so kites at different x do not rock in step: 300 pixels
        // apart gives 3 radians, nearly half a swing when their periods match.
        sway->phase = k.center.x * 0.01f;
    }

    GameObject* skyline = w.create("Home_Skyline", canvas);
    // place() takes a centre with y growing downwards, so subtracting half the height rests the
    // lower edge on the bottom of the canvas.
    place(skyline, {640, engine::kCanvasHeight - l.skyline_height * 0.5f}, {engine::kCanvasWidth, l.skyline_height});
    auto* skyline_img = picture(skyline, t.skylines.empty() ? nullptr : t.skylines.front());

    // Bunting strung across the top, as over a terrace at the kite festival.
    for (float x = 0; x < engine::kCanvasWidth; x += l.bunting_tile_width) {
        GameObject* b = w.create("Bunting", canvas);
        // Tiles start at each multiple of the width, and the last may run past the right edge so
        // that no gap is left: on a canvas of 1000, tiles of 300 start at 0, 300, 600 and 900. The
        // width must be above zero or the loop would not end.
        place(b, {x + l.bunting_tile_width * 0.5f, l.bunting_y}, {l.bunting_tile_width, 48});
        picture(b, t.bunting);
    }

    // Its shown weather starts at 0, which no clamped choice can equal, so with pictures in both
    // lists the first update always sets sky and skyline.
    auto* backdrop = sky->add_component<HomeBackdrop>();
    backdrop->sky = sky_img;
    backdrop->skyline = skyline_img;
    backdrop->skies = t.skies;
    backdrop->skylines = t.skylines;
}

void build_top_bar(engine::World& w, GameObject* panel, HomeScreen* screen, const HomeTuning& t) {
    const HomeLayout& l = t.layout;
    GameObject* bar = w.create("Top_Bar", panel);
    place(bar, {640, l.top_bar_height * 0.5f}, {engine::kCanvasWidth, l.top_bar_height});
    picture(bar, t.white, t.colors.top_bar);

    screen->TotalCoin_TXT = coin_counter(w, panel, "Coins", n::kCoinText, l.coins_center, l.coins_font, t);

    // "+N" while a credit is on its way; it hides itself a moment later.
    GameObject* credit = w.create("Credit", panel);
    place(credit, l.credit_center, {220, 56});
    engine::Text* plus = label(w, credit, n::kCreditText, "", l.credit_font, {220, 56}, {0, 0}, t.colors.gold);
    // The script sits on the text object, the same one that is hidden here, while the Credit slot
    // around it stays active. To show a credit, it is the text that must be activated.
    plus->game_object().add_component<Dialog_Auto_Close>();
    plus->game_object().set_active(false);
    screen->Money_GET_Animation_TXT = plus;

    GameObject* cuts = w.create("Cuts", panel);
    place(cuts, l.cuts_center, {280, 50});
    // The caption is right-aligned in a box ending at 30 (-50 + 80) and the number left-aligned in
    // one starting at 40 (95 - 55), so the gap between them stays 10 however many digits the count
    // has.
    label(w, cuts, "Cuts_Caption", t.texts.cuts_prefix, l.cuts_font, {160, 40}, {-50, 0}, t.colors.cream)->align =
        engine::TextAlign::Right;
    engine::Text* count = label(w, cuts, n::kCutsText, "0", l.cuts_font, {110, 40}, {95, 0}, t.colors.gold);
    count->align = engine::TextAlign::Left;
    screen->Total_Cut_Kite_TXT = count;
}

void build_play(engine::World& w, GameObject* panel, HomeScreen* screen, const HomeTuning& t) {
    const HomeLayout& l = t.layout;
    GameObject* title = w.create("Title", panel);
    place(title, l.title_center, {900, 110});
    label(w, title, "Title_Text", l.title, l.title_font, {900, 110}, {0, 0}, t.colors.gold);
    GameObject* sub = w.create("Subtitle", panel);
    place(sub, l.subtitle_center, {700, 44});
    label(w, sub, "Subtitle_Text", l.subtitle, l.subtitle_font, {700, 44}, {0, 0}, t.colors.cream);

    GameObject* level = w.create("Level", panel);
    place(level, l.level_center, {400, 56});
    // Left empty here; the screen holds the label and has to fill in the level.
    screen->Current_Level_TXT = label(w, level, n::kLevelText, "", l.level_font, {400, 56});

    // Play pulses gently: the first thing a new player should press.
    GameObject* play_slot = w.create("Play", panel);
    // The slot takes the position on the canvas and the button sits at its centre. The pulse is
    // added to the button, so the slot is left out of it.
    place(play_slot, l.play_center, l.play_size);
    engine::Button* play = button(w, play_slot, n::kPlayButton, t.texts.play, l.play_font, l.play_size, {0, 0},
                                  art::UiImage::WideButton, t, on_screen(screen, [](HomeScreen& s) {
                                      s.BT_PlaySound();
                                      s.BT_PlayClick();
                                  }));
    play->has_hotkey = true;
    play->hotkey = engine::Key::Enter;
    play->game_object().add_component<Scale_Animation>();

    GameObject* modes = w.create("Modes", panel);
    place(modes, {640, l.mode1_center.y}, {engine::kCanvasWidth, l.mode_size.y});
    // The row is centred on x 640 and its children count from there, so a canvas x of 440 becomes
    // -200. Both modes share the row's height, taken from mode1_center.y; the y of mode2_center
    // has no effect.
    button(w, modes, n::kMode1Button, l.mode1_caption, l.mode_font, l.mode_size, {l.mode1_center.x - 640, 0},
           art::UiImage::WideButton, t, on_screen(screen, [](HomeScreen& s) {
               s.BT_PlaySound();
               s.Mode1();
           }));
    button(w, modes, n::kMode2Button, l.mode2_caption, l.mode_font, l.mode_size, {l.mode2_center.x - 640, 0},
           art::UiImage::WideButton, t, on_screen(screen, [](HomeScreen& s) {
               s.BT_PlaySound();
               s.Mode2();
           }));
}

void build_weather_choice(engine::World& w, GameObject* panel, HomeScreen* screen, const HomeTuning& t) {
    const HomeLayout& l = t.layout;
    GameObject* row = w.create("Weather_Choice", panel);
    place(row, {640, l.weather_y}, {engine::kCanvasWidth, l.weather_size.y});
    // The row's own y is subtracted because children are placed from its centre: a heading at 500
    // over a row at 560 gets -60, which is 60 above.
    label(w, row, "Heading", l.weather_heading, l.weather_font + 4, {400, 40}, {0, l.weather_heading_y - l.weather_y},
          t.colors.cream);
    const int count = static_cast<int>(t.weathers.size());
    for (int i = 0; i < count; ++i) {
        // Weathers count from 1, as in HomeBackdrop, while the lists count from 0. The handler
        // captures this number by value, so each button keeps its own.
        const int weather = i + 1;
        // Centres the row for any count: four weathers spaced 200 apart land at -300, -100, 100
        // and 300.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * l.weather_spacing;
        const std::string name = n::kWeatherButtonPrefix + std::to_string(weather);
        engine::Button* b = button(w, row, name.c_str(), "", 0, l.weather_size, {x, 0}, art::UiImage::WideButton, t,
                                   on_screen(screen, [weather](HomeScreen& s) {
                                       s.BT_PlaySound();
                                       s.Select_Weather(weather);
                                   }));
        GameObject* bo = &b->game_object();
        // The sky itself is the button's face.
        bo->get_component<engine::UiImage>()->texture = t.skies[static_cast<std::size_t>(i)];
        label(w, bo, "Caption", t.weathers[static_cast<std::size_t>(i)].caption, l.weather_font, {l.weather_size.x, 32},
              {0, l.weather_size.y * 0.5f - 20});

        // The highlight: a gold frame round the chosen sky.
        const std::string glow_name = n::kWeatherGlowPrefix + std::to_string(weather);
        GameObject* glow = w.create(glow_name, bo);
        stretched(glow);
        const float r = l.glow_rim;
        const Vec2 sz = l.weather_size;
        // Four strips lie just outside the face, so the sky stays uncovered; the upper and lower
        // ones are longer by two rims to close the corners. A 200 by 120 button with a rim of 6
        // gets strips of 212 by 6 at y -63 and 63, and of 6 by 120 at x -103 and 103.
        const Vec2 edges[4][2] = {{{sz.x + 2 * r, r}, {0, -sz.y * 0.5f - r * 0.5f}},
                                  {{sz.x + 2 * r, r}, {0, sz.y * 0.5f + r * 0.5f}},
                                  {{r, sz.y}, {-sz.x * 0.5f - r * 0.5f, 0}},
                                  {{r, sz.y}, {sz.x * 0.5f + r * 0.5f, 0}}};
        for (const auto& e : edges) {
            GameObject* edge = w.create("Glow_Edge", glow);
            centred(edge, e[0], e[1]);
            picture(edge, t.white, t.colors.gold);
        }
        glow->set_active(false);
        // Added in button order, so entry i belongs to weather i + 1; all start hidden, and
        // lighting the chosen one is left to the screen.
        screen->Select_Weather_Glow.emplace_back(glow);
    }
}

void build_side_buttons(engine::World& w, GameObject* panel, HomeScreen* screen, const HomeTuning& t,
                        const Dialogs& d) {
    const HomeLayout& l = t.layout;
    const Vec2 size{l.side_button_size, l.side_button_size};
    // Capturing by reference works because `side` is called only inside this function; the
    // handlers handed to it outlive the call and therefore hold handles.
    auto side = [&](const char* name, Vec2 center, const std::string& caption, int font, std::function<void()> f) {
        GameObject* slot = w.create("Side_Slot", panel);
        place(slot, center, size);
        return button(w, slot, name, caption, font, size, {0, 0}, art::UiImage::RoundButton, t, std::move(f));
    };
    // Turned into handles because the clicks come after `d` is gone. A dialog that no longer
    // exists leaves just the click sound. The rate dialog gets no button here.
    engine::Ref<GameObject> info = d.info, settings = d.settings, quit = d.quit;
    side(n::kInfoButton, l.info_center, t.texts.info_button, l.side_symbol_font,
         on_screen(screen, [info](HomeScreen& s) {
             s.BT_PlaySound();
             if (GameObject* o = info.get()) o->set_active(true);
         }));
    side(n::kSettingsButton, l.settings_center, t.texts.settings_button, l.side_symbol_font,
         on_screen(screen, [settings](HomeScreen& s) {
             s.BT_PlaySound();
             if (GameObject* o = settings.get()) o->set_active(true);
         }));
    side(n::kExitButton, l.exit_center, t.texts.exit_button, l.side_font, on_screen(screen, [quit](HomeScreen& s) {
             s.BT_PlaySound();
             if (GameObject* o = quit.get()) o->set_active(true);
         }));
}

}  // namespace

HomeScreen* build_home(engine::World& w, const HomeTuning& t) {
    long_lived::make_long_lived(w);  // the music starts here when the game opens on this screen
    GameObject* controller = w.create(n::kController);
    // Comes first because the builders below write their labels and dialogs straight into this
    // object.
    auto* screen = controller->add_component<HomeScreen>();
    screen->ClickSound = t.click_sound;
    screen->Buy_Sound = t.buy_sound;

    GameObject* canvas = w.create(n::kCanvas);
    canvas->add_component<engine::Canvas>()->sort_order = 0;
    stretched(canvas);
    build_backdrop(w, canvas, t);

    GameObject* panel = w.create(n::kHomePanel, canvas);
    stretched(panel);
    screen->HomeScree_Pannel = panel;
    build_top_bar(w, panel, screen, t);
    build_play(w, panel, screen, t);
    build_weather_choice(w, panel, screen, t);

    GameObject* dialog_canvas = w.create(n::kDialogCanvas);
    // Higher than the home canvas's 0, so an open dialog covers the home panel.
    dialog_canvas->add_component<engine::Canvas>()->sort_order = 10;
    stretched(dialog_canvas);
    // Must run before build_side_buttons, which takes its handles from these roots; null roots
    // would leave the info, settings and exit buttons with nothing to open.
    const Dialogs d = build_dialogs(w, dialog_canvas, screen, t);
    screen->Info_Dialog = d.info;
    screen->Setting_Dialog = d.settings;
    screen->Quit_Dialog = d.quit;
    screen->Rate_Dialog = d.rate;
    build_side_buttons(w, panel, screen, t, d);
    build_shop(w, panel, dialog_canvas, screen, t);
    build_bonus_wheel(w, panel, screen, t);
    return screen;
}

}  // namespace home
