/*
 * Builds the kite shop's objects, hands them to the HomeScreen script and keeps the parts that
 * script leaves alone up to date. Button presses run through clicked handlers into the script,
 * which holds the carousel and buying steps; the ShopView then reads the shown kite and the stored
 * prefs back each frame and rewrites names, captions, dialog sentences and button tints. The shop
 * hangs on its own canvas but its dialogs hang on the shared dialog canvas, so opening and closing
 * must switch them separately. Objects are reached through handles that are checked before use, so
 * a destroyed screen or label is skipped.
 */
#include "scenes/home/shop_panel.h"

#include <functional>
#include <utility>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/home/home_screen.h"
#include "game/shell/dialog_auto_close.h"
#include "game/state/prefs_keys.h"
#include "scenes/home/names.h"
#include "scenes/home/widgets.h"

namespace home {

namespace {

namespace n = home_names;
using engine::GameObject;
using engine::Vec2;

// Tints laid over a button's picture: white leaves its colours as painted, the other darkens it
// and lets some background through.
constexpr engine::Color kUsable{1, 1, 1, 1};
constexpr engine::Color kGreyed{0.45f, 0.42f, 0.48f, 0.75f};

// Asks for the state in the hierarchy, so an object whose own switch is on but whose parent is off
// counts as closed. A dead handle counts as closed too.
bool is_open(const engine::Ref<GameObject>& o) {
    const GameObject* g = o.get();
    return g && g->active_in_hierarchy();
}

void set_open(const engine::Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->set_active(on);
}

// A handler that reaches the screen through a handle, with the screen's click first.
// One that closes a dialog clicks unless its own step makes a sound: only one plays at a time.
template <class F>
std::function<void()> clicked(HomeScreen* screen, F f, engine::Ref<GameObject> closes = nullptr, bool click = true) {
    // The handler keeps a handle and not the raw pointer, so a press after the screen is gone does
    // nothing.
    engine::Ref<HomeScreen> ref(screen);
    return [ref, f, closes, click] {
        HomeScreen* s = ref.get();
        if (!s) return;
        // Only handlers given a dialog to close reach the click here; for the others the `click`
        // flag has no effect, which is why several handlers below play the sound themselves.
        if (GameObject* d = closes.get()) {
            if (click) s->BT_PlaySound();
            // The dialog goes down before the step runs, so a step that opens another dialog, or
            // the same one again, is not undone by this line.
            d->set_active(false);
        }
        f(*s);
    };
}

// A two-answer dialog; its body is filled in by the view while it is up.
engine::Text* build_question(engine::World& w, GameObject* canvas, HomeScreen* screen, const char* name,
                             const std::string& title, const std::pair<const char*, const std::string*> yes,
                             std::function<void(HomeScreen&)> on_yes, bool yes_clicks,
                             const std::pair<const char*, const std::string*> no, GameObject*& root_out,
                             const HomeTuning& t) {
    const DialogLayout& d = t.dialogs;
    const Vec2 size = t.shop.dialog_size;
    GameObject* panel = dialog(w, canvas, name, size, title, t);
    // The object two levels above the panel is the dialog's root, and that is the one switched on
    // and off; switching the panel alone would leave the rest of the dialog standing.
    GameObject* root = panel->parent()->parent();
    engine::Text* body = label(w, panel, "Body", "", d.body_font, {size.x - 60, 110}, {0, -5}, t.colors.cream);
    // Measured from the panel's middle with y down: a dialog 330 high gives 165 - 60 = 105, a row
    // 60 units above the bottom edge. The yes button is 70 wider than the no button to make room
    // for longer words, and its centre is placed so that the two do not touch: yes spans -275 to
    // -5, no spans 50 to 250.
    const float y = size.y * 0.5f - 60;
    button(w, panel, yes.first, *yes.second, d.button_font, {d.button_size.x + 70, d.button_size.y}, {-140, y},
           art::UiImage::WideButton, t, clicked(screen, std::move(on_yes), root, yes_clicks));
    button(w, panel, no.first, *no.second, d.button_font, d.button_size, {150, y}, art::UiImage::WideButton, t,
           clicked(
               screen, [](HomeScreen&) {}, root));
    root_out = root;
    return body;
}

}  // namespace

std::string fill(std::string text, const std::string& field, const std::string& value) {
    const std::string key = "{" + field + "}";
    // The search resumes behind the inserted value, so a value that contains its own field is not
    // expanded again and the loop ends. Every occurrence is replaced; with none, the text comes
    // back unchanged.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Runs the same script step as the "Back to my kite" button, after the shop is active, so each
// visit starts from the kite in use and not from the one last browsed.
void ShopView::open() {
    set_open(shop, true);
    set_open(home_panel, false);
    if (HomeScreen* s = screen.get()) s->BT_Force_Selected_Kite_Change();
}

// The dialogs are not children of the shop, so hiding the shop would leave them up; they are
// switched off first. Calling this with the dialogs already closed changes nothing for them.
void ShopView::close() {
    set_open(buy_dialog, false);
    set_open(watch_dialog, false);
    set_open(shop, false);
    set_open(home_panel, true);
}

// The back key closes the topmost shop screen once this frame is over, so the home screen
// does not also read the same press as a wish to quit.
engine::Routine ShopView::Close_After_Frame() {
    // Stays set while the routine waits, so update() cannot start a second one for the same press
    // and close two layers at once.
    closing_ = true;
    co_await engine::end_of_frame();
    closing_ = false;
    // Looked at after the wait, so the choice follows what is open by then. With a dialog up, only
    // the dialogs close and the shop stays; the next press closes the shop.
    if (is_open(buy_dialog) || is_open(watch_dialog)) {
        set_open(buy_dialog, false);
        set_open(watch_dialog, false);
    } else {
        close();
    }
    if (HomeScreen* s = screen.get()) s->BT_PlaySound();
}

void ShopView::update() {
    HomeScreen* s = screen.get();
    // While the shop is closed, neither the back key nor the texts are handled here, which leaves
    // the key to the home screen.
    if (!s || !is_open(shop)) return;
    if (world().input().back_key_this_frame() && !closing_) start_routine(Close_After_Frame());

    const int k = s->shown_kite();
    const bool video = HomeScreen::is_video_kite(k);
    // Kite numbers start at 1 and the names at 0, so kite 1 reads entry 0. A number outside the
    // list gives a blank name instead of reading past the end.
    const std::string kite_name = k >= 1 && k <= static_cast<int>(kite_names.size())
                                      ? kite_names[static_cast<std::size_t>(k - 1)]
                                      : std::string();
    if (engine::Text* t = name.get()) t->text = kite_name;
    engine::Prefs& prefs = world().prefs();
    // The stored choice is first turned into a carousel position for the current kite count, so
    // that it can be compared with the shown kite; the "in use" line appears only when the two
    // agree.
    const int selected = HomeScreen::carousel_position(prefs.get_int(keys::SELECTED_KITE), s->kite_count());
    if (engine::Text* t = in_use.get()) t->game_object().set_active(k == selected);
    if (engine::Text* t = buy_caption.get()) t->text = video ? texts.watch : texts.buy;
    set_open(coin_icon, !video);

    // Taken from the price label that the script fills, so the dialogs quote the same words as the
    // buy panel. Without the label the price is blank.
    const std::string price = s->Kite_Buy_Price_TXT.get() ? s->Kite_Buy_Price_TXT.get()->text : std::string();
    if (engine::Text* t = buy_body.get()) t->text = fill(fill(texts.buy_body, "name", kite_name), "price", price);
    if (engine::Text* t = short_body.get())
        t->text =
            fill(fill(texts.short_body, "price", price), "coins", std::to_string(prefs.get_int(keys::M_TOTAL_COINS)));

    // The script decides whether a button is usable; this only follows its `interactable` flag
    // every frame, so no call is needed when the flag changes.
    for (const auto& b : dimmed)
        if (engine::Button* button = b.get())
            if (auto* img = button->game_object().get_component<engine::UiImage>())
                img->color = button->interactable ? kUsable : kGreyed;
}

void build_shop(engine::World& w, GameObject* home_panel, GameObject* dialog_canvas, HomeScreen* screen,
                const HomeTuning& t) {
    const ShopLayout& l = t.shop;
    const ShopTexts& x = t.shop_texts;

    // Between the home screen (0) and the dialogs (10): the sky and floating kites stay behind it.
    GameObject* canvas = w.create("Shop_Canvas");
    canvas->add_component<engine::Canvas>()->sort_order = 5;
    stretched(canvas);
    GameObject* shop = w.create(n::kShopPanel, canvas);
    stretched(shop);
    picture(shop, t.white, t.colors.shade, true);
    auto* view = shop->add_component<ShopView>();
    // The view's handles are filled in piece by piece through this function; the dialogs come
    // last, at its end.
    view->screen = screen;
    view->home_panel = home_panel;
    view->shop = shop;
    view->kite_names = t.kite_names;
    view->texts = x;

    GameObject* title = w.create("Shop_Title", shop);
    place(title, l.title_center, {700, 80});
    label(w, title, "Title_Text", x.title, l.title_font, {700, 80}, {0, 0}, t.colors.gold);
    GameObject* number = w.create("Shop_Number", shop);
    place(number, l.number_center, {300, 40});
    screen->Kite_Cur_Number = label(w, number, n::kShopNumber, "", l.number_font, {300, 40}, {0, 0}, t.colors.cream);

    screen->TotalCoin_TXT3 = coin_counter(w, shop, "Shop_Coins", n::kShopCoinText, l.coins_center, l.coins_font, t);

    // The carousel: the kite on a round light, an arrow either side.
    GameObject* stage = w.create("Shop_Stage", shop);
    place(stage, l.kite_center, {l.kite_plate, l.kite_plate});
    picture(stage, skin(t, art::UiImage::RoundButton), {1, 1, 1, 0.35f});
    GameObject* kite = w.create(n::kShopKite, stage);
    centred(kite, {l.kite_size, l.kite_size});
    auto* kite_img = kite->add_component<engine::RawImage>();
    // The picture is only for show and must not take presses meant for something under it.
    kite_img->raycast_target = false;
    screen->Kite = kite_img;
    screen->All_Kite = t.all_kites;
    // The price list is made as long as the picture list, so that a kite's number picks the
    // matching entry in both.
    screen->Kite_Price_Value = t.prices.list(static_cast<int>(t.all_kites.size()));

    // The arrows are centred 270 either side of the kite and are 110 wide, so they begin at 215,
    // which is 50 clear of the 330-wide plate that ends at 165.
    const Vec2 arrow{l.arrow_size, l.arrow_size};
    engine::Button* prev = button(w, stage, n::kShopPrev, x.prev, l.arrow_font, arrow, {-l.arrow_offset, 0},
                                  art::UiImage::RoundButton, t, clicked(screen, [](HomeScreen& s) { s.Kite_Prev(); }));
    prev->has_hotkey = true;
    prev->hotkey = engine::Key::Left;
    engine::Button* next = button(w, stage, n::kShopNext, x.next, l.arrow_font, arrow, {l.arrow_offset, 0},
                                  art::UiImage::RoundButton, t, clicked(screen, [](HomeScreen& s) { s.Kite_Next(); }));
    next->has_hotkey = true;
    next->hotkey = engine::Key::Right;
    screen->K_PREV = prev;
    screen->K_NXT = next;

    GameObject* name = w.create("Shop_Name", shop);
    place(name, l.name_center, {600, 50});
    view->name = label(w, name, n::kShopName, "", l.name_font, {600, 50}, {0, 0}, t.colors.white);
    GameObject* in_use = w.create("Shop_In_Use", shop);
    place(in_use, l.in_use_center, {500, 40});
    view->in_use = label(w, in_use, "In_Use", x.in_use, l.in_use_font, {500, 40}, {0, 0}, t.colors.gold);

    // The buy panel: price (or videos watched / needed) and the button.
    GameObject* buy = w.create(n::kShopBuyPanel, shop);
    place(buy, l.buy_center, l.buy_size);
    picture(buy, t.white, t.colors.panel, true);
    GameObject* price_icon = w.create("Price_Coin", buy);
    // Offsets count from the panel's middle: with a width of 520 the icon lands at -260 + 44 =
    // -216.
    centred(price_icon, {44, 44}, {-l.buy_size.x * 0.5f + 44, 0});
    picture(price_icon, skin(t, art::UiImage::CoinIcon));
    view->coin_icon = price_icon;
    GameObject* sign = w.create(n::kShopVideoSign, buy);
    // Shares the coin icon's place, so the two are meant as alternatives: update() hides the coin
    // for a video kite, and the sign itself is handed to the script.
    centred(sign, {60, 44}, {-l.buy_size.x * 0.5f + 44, 0});
    picture(sign, t.white, t.colors.saffron);
    label(w, sign, "Play_Mark", "\u25B6", 30, {60, 44});
    screen->Video_ADS_Obj = sign;
    engine::Text* price =
        label(w, buy, n::kShopPrice, "", l.price_font, {200, 60}, {-l.buy_size.x * 0.5f + 180, 0}, t.colors.gold);
    price->align = engine::TextAlign::Left;
    screen->Kite_Buy_Price_TXT = price;
    // Kept 14 units inside the panel's right edge whatever the sizes: 260 - 125 - 14 = 121 for the
    // centre, so the button ends at 246 of 260.
    engine::Button* buy_button =
        button(w, buy, n::kShopBuyButton, x.buy, l.buy_font, l.buy_button_size,
               {l.buy_size.x * 0.5f - l.buy_button_size.x * 0.5f - 14, 0}, art::UiImage::WideButton, t,
               clicked(screen, [](HomeScreen& s) { s.Kite_Buy_Button(); }));
    // Keeps hold of the button's caption, because update() switches its words between buying and
    // watching a video.
    view->buy_caption = buy_button->game_object().get_component_in_children<engine::Text>();
    screen->Kite_Buy_Obj = buy;

    // Fly the kite shown, or go back to the kite in use.
    GameObject* fly_slot = w.create("Shop_Fly", shop);
    place(fly_slot, l.fly_center, l.fly_size);
    engine::Ref<engine::GameObject> shop_ref(shop);
    engine::Button* fly = button(w, fly_slot, n::kShopFly, x.fly, l.fly_font, l.fly_size, {0, 0},
                                 art::UiImage::WideButton, t, clicked(screen, [](HomeScreen& s) {
                                     // No dialog closes here, so clicked() makes no sound and the
                                     // handler plays it before starting the game step.
                                     s.BT_PlaySound();
                                     s.BT_PlayClick();
                                 }));
    fly->has_hotkey = true;
    fly->hotkey = engine::Key::Enter;
    screen->Main_NEXT_BT = fly;
    GameObject* mine_slot = w.create("Shop_Back_To_Mine", shop);
    place(mine_slot, l.back_to_mine_center, l.back_to_mine_size);
    engine::Button* mine =
        button(w, mine_slot, n::kShopBackToMine, x.back_to_mine, l.back_to_mine_font, l.back_to_mine_size, {0, 0},
               art::UiImage::WideButton, t, clicked(screen, [](HomeScreen& s) {
                   s.BT_PlaySound();
                   s.BT_Force_Selected_Kite_Change();
               }));
    // The script gets the button's object and not the button, so that it can be switched as a
    // whole.
    screen->Last_Seleccted_Kite_Obj_BTN = &mine->game_object();
    view->dimmed = {prev, next, fly};

    // The close and open buttons reach the view through this handle; the open button hangs on the
    // home panel, outside the shop, and may be pressed when the view is gone.
    engine::Ref<ShopView> view_ref(view);
    GameObject* close_slot = w.create("Shop_Close", shop);
    place(close_slot, l.close_center, {l.close_size, l.close_size});
    button(w, close_slot, n::kShopClose, x.close, l.arrow_font - 16, {l.close_size, l.close_size}, {0, 0},
           art::UiImage::RoundButton, t, clicked(screen, [view_ref](HomeScreen& s) {
               s.BT_PlaySound();
               if (ShopView* v = view_ref.get()) v->close();
           }));

    // Coins and confetti out of the kite when it is bought or unlocked.
    GameObject* burst = w.create(n::kShopParticle, shop);
    place(burst, l.kite_center, {1, 1});
    // Two bursts share the count, 80 / 2 = 40 each. The second flies at 0.7 of the speed, 434
    // against 620, so the pieces spread into a fast and a slow layer with different colours. An
    // odd count loses one piece to the integer division.
    for (int i = 0; i < 2; ++i) {
        auto* pb = burst->add_component<engine::ParticleBurst>();
        pb->count = l.burst_count / 2;
        pb->speed = l.burst_speed * (i == 0 ? 1.0f : 0.7f);
        pb->lifetime = l.burst_seconds;
        pb->colors = i == 0 ? std::vector<engine::Color>{t.burst_colors[0], t.burst_colors[1]}
                            : std::vector<engine::Color>{t.burst_colors[2], t.burst_colors[3], t.burst_colors[0]};
    }
    screen->BUY_Particle = burst;
    shop->set_active(false);

    // The home panel's way in.
    GameObject* open_slot = w.create("Shop_Open", home_panel);
    place(open_slot, l.open_center, l.open_size);
    button(w, open_slot, n::kShopOpenButton, x.open, l.open_font, l.open_size, {0, 0}, art::UiImage::WideButton, t,
           clicked(screen, [view_ref](HomeScreen& s) {
               s.BT_PlaySound();
               if (ShopView* v = view_ref.get()) v->open();
           }));

    // The dialogs, over everything.
    GameObject* buy_root = nullptr;
    // The buy step makes its own sound, so its yes button is told not to click; the video dialog
    // below passes true and does click.
    view->buy_body = build_question(
        w, dialog_canvas, screen, n::kBuyConfDialog, x.buy_title, {n::kBuyYes, &x.buy},
        [](HomeScreen& s) { s.Kite_Buy_YES(); }, false, {n::kBuyNo, &t.texts.no}, buy_root, t);
    GameObject* watch_root = nullptr;
    view->short_body = build_question(
        w, dialog_canvas, screen, n::kWatchVideoDialog, x.short_title, {n::kWatchMoneyVideo, &x.watch_money},
        [](HomeScreen& s) { s.BT_WatchVideo_For_Money(); }, true, {n::kWatchLater, &x.later}, watch_root, t);
    // The script and the view hold the same two roots: the script as its dialogs, the view so that
    // close() and the back key can take them down.
    screen->Buy_Conf_Dialog = buy_root;
    screen->WatchVideo_Dialog = watch_root;
    view->buy_dialog = buy_root;
    view->watch_dialog = watch_root;

    // Said plainly when a video is asked for and there is no ad service to give one.
    GameObject* notice = w.create(n::kNoVideoNotice, dialog_canvas);
    place(notice, l.notice_center, l.notice_size);
    picture(notice, t.white, t.colors.panel);
    label(w, notice, "Words", x.no_videos, l.notice_font, l.notice_size, {0, 0}, t.colors.cream);
    // Added so that the notice goes away by itself; it has no button. It starts hidden, and being
    // on the dialog canvas it is not switched along with the shop.
    notice->add_component<Dialog_Auto_Close>();
    notice->set_active(false);
    screen->No_Video_Notice = notice;
}

}  // namespace home
