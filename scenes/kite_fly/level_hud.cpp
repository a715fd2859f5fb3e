/*
 * Builds the level's part of the HUD and keeps its pause button in step with the end screens. The
 * builder stores the level text, progress fill and coin total in the controller's fields, and the
 * pause click goes back to the controller through a handler. A separate guard then compares the
 * button with the two end screens on each update.
 */
#include "scenes/kite_fly/level_screens.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/screen_widgets.h"

namespace kite_fly {

namespace n = kite_fly_names;
using engine::GameObject;

void PauseOnlyInPlay::update() {
    GameObject* b = pause_button.get();
    const PlayArea* p = level.get();
    if (!b || !p) return;
    const auto up = [](const engine::Ref<GameObject>& o) { return o.get() && o.get()->active_self(); };
    const bool ended = up(p->GameOver_Can) || up(p->LevelUP_Can);
    // Equality means the button is in the wrong state: shown while an end screen is up, or hidden
    // while none is. Only then is it switched, so a settled button is not set again on each
    // update.
    if (b->active_self() == ended) b->set_active(!ended);
}

void build_level_hud(engine::World& w, GameObject* canvas, PlayArea* level, const KiteFlyTuning& t,
                     const KiteFlyArt& a) {
    const LevelHudTuning& h = t.level_hud;
    const ScreensTuning& s = t.screens;

    // Top left: which level, and how far through it the player is.
    GameObject* lvl = w.create(n::kLevelText, canvas);
    place(lvl, h.level_center, h.level_size);
    level->Current_Level_TXT = widgets::words(lvl, "LEVEL - 1", h.level_font, s.cream);

    GameObject* bar = w.create("Target_Bar", canvas);
    place(bar, h.bar_center, h.bar_size);
    picture(bar, skin(a, art::UiImage::BarFrame));
    GameObject* fill = w.create(n::kTargetBar, bar);
    stretched(fill);
    auto* fill_img = picture(fill, skin(a, art::UiImage::BarFill), s.gold);
    fill_img->fill_method = engine::FillMethod::Horizontal;
    fill_img->fill_amount = 0.0f;
    level->Target_FillBar = fill_img;
    label(w, bar, "Caption", "Cut the rival kites", h.bar_caption_font, {h.bar_size.x, 26}, h.bar_caption_offset,
          s.cream);

    // Top right: the coin balance and the pause button.
    GameObject* coins = w.create("Coins", canvas);
    place(coins, h.coins_center, h.coins_size);
    GameObject* icon = w.create("Coin_Icon", coins);
    // The offset puts the icon flush with the left edge. With a 200 wide box and a 40 icon, its
    // centre is at -80 and it spans -100 to -60. The text is then 152 wide around 24, from -52 to
    // 100, which leaves a gap of 8.
    centred(icon, {h.coin_icon_size, h.coin_icon_size}, {-h.coins_size.x * 0.5f + h.coin_icon_size * 0.5f, 0});
    picture(icon, skin(a, art::UiImage::CoinIcon));
    engine::Text* total =
        label(w, coins, n::kCoinText, "0", h.coins_font, {h.coins_size.x - h.coin_icon_size - 8, h.coins_size.y},
              {h.coin_icon_size * 0.5f + 4, 0}, s.gold);
    total->align = engine::TextAlign::Left;
    level->TotalCoin_TXT = total;

    GameObject* pause = w.create(n::kPauseButton, canvas);
    place(pause, h.pause_center, {h.pause_size, h.pause_size});
    picture(pause, skin(a, art::UiImage::PauseIcon), {1, 1, 1, 1}, true);
    pause->add_component<engine::Button>()->on_click.push_back(handler(level, [](PlayArea& p) { p.BT_Pause(); }));
    // The guard has its own object because it switches the button's object off, and must be able
    // to switch it on again.
    auto* guard = w.create("Pause_Guard", canvas)->add_component<PauseOnlyInPlay>();
    guard->pause_button = pause;
    guard->level = level;
}

}  // namespace kite_fly
