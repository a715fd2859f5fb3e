#pragma once
// The kite shop of the home scene: a screen of its own, opened from the home panel, with the
// carousel (every kite's picture, number and name), the buy panel, "Fly it!", the way back to
// the kite in use, and the buy and not-enough-coins dialogs. The HomeScreen script runs it.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "scenes/home/tuning.h"

class HomeScreen;

namespace home {

// What the script leaves to the scene: the shown kite's name, the "in use" line, the buy
// button's words, the dialogs' sentences, greyed buttons that cannot be pressed, and the back
// key, which closes the topmost shop screen.
class ShopView : public engine::Behaviour {
public:
    engine::Ref<HomeScreen> screen;
    engine::Ref<engine::GameObject> home_panel, shop, buy_dialog, watch_dialog, coin_icon;
    engine::Ref<engine::Text> name, in_use, buy_caption, buy_body, short_body;
    std::vector<engine::Ref<engine::Button>> dimmed;  // grey while not usable
    std::vector<std::string> kite_names;
    ShopTexts texts;

    void update() override;
    void open();
    void close();

private:
    engine::Routine Close_After_Frame();
    bool closing_ = false;
};

// Builds the shop closed, its open button on `home_panel` and its dialogs on `dialog_canvas`,
// and hands the script its fields.
void build_shop(engine::World& w, engine::GameObject* home_panel, engine::GameObject* dialog_canvas, HomeScreen* screen,
                const HomeTuning& t);

// "{name} for {price} coins" with the braces filled in.
std::string fill(std::string text, const std::string& field, const std::string& value);

}  // namespace home
