/*
 * Builds the full-screen panel that stands for a simulated ad and keeps its words current.
 * build_test_ad reads the show from the network core and lays out a tappable backdrop, a card
 * coloured by network and a close button. TestAdScreen then polls that core on each update and
 * rewrites the countdown and the close label. Taps go back the other way, as click_ad or
 * press_close, so the show's state stays in the core and the screen holds only references to it.
 */
#include "sdk/test_ad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "sdk/sim/sim_network.h"

namespace sdk {

namespace {

using engine::GameObject;
using engine::Vec2;

// A colour per network, so a person can tell at a glance who is showing.
engine::Color brand(const std::string& network) {
    // Names are matched exactly, case and spaces included; one that is not listed gets the grey at
    // the end.
    if (network == "AdMob") return {0.16f, 0.45f, 0.88f, 1};
    if (network == "AppLovin") return {0.05f, 0.62f, 0.62f, 1};
    if (network == "ironSource") return {0.50f, 0.25f, 0.75f, 1};
    if (network == "Zelvo") return {0.92f, 0.48f, 0.12f, 1};
    if (network == "Audience Network") return {0.22f, 0.35f, 0.72f, 1};
    return {0.35f, 0.35f, 0.40f, 1};
}

engine::RectTransform* place(GameObject* o, Vec2 center, Vec2 size) {
    auto* rt = o->add_component<engine::RectTransform>();
    // Positions count from the parent's corner, not its middle: the close label sits at {90, 32}
    // to be centred in its 180 by 64 button.
    rt->anchor = {0, 0};
    rt->size = size;
    rt->anchored_position = center;
    return rt;
}

engine::UiImage* panel(engine::World& w, GameObject* parent, const char* name, Vec2 center, Vec2 size,
                       engine::Color c) {
    GameObject* o = w.create(name, parent);
    place(o, center, size);
    auto* img = o->add_component<engine::UiImage>();
    img->color = c;
    // Lets a tap on the card pass through to Ad_Body, whose button reports the click.
    img->raycast_target = false;
    return img;
}

engine::Text* words(engine::World& w, GameObject* parent, const char* name, const std::string& s, int size, Vec2 center,
                    float width, engine::Color c) {
    GameObject* o = w.create(name, parent);
    place(o, center, {width, static_cast<float>(size) * 1.6f});
    auto* t = o->add_component<engine::Text>();
    t->text = s;
    t->font_size = size;
    t->bold = true;
    t->color = c;
    t->raycast_target = false;
    return t;
}

// Seconds still to go, counted up: a sliver of a second left still reads 1.
int whole_seconds(double remaining) { return std::max(1, static_cast<int>(std::ceil(remaining))); }

}  // namespace

std::string TestAdScreen::countdown_text(double remaining, bool rewarded) {
    // ShowInfo::remaining() stops at 0, so this is the state once the ad has run its length.
    // Before that 2.3 s left reads "Ad ends in 3 s".
    if (remaining <= 0) return rewarded ? "Reward earned" : "Ad finished";
    const std::string n = std::to_string(whole_seconds(remaining));
    return rewarded ? "Reward in " + n + " s" : "Ad ends in " + n + " s";
}

std::string TestAdScreen::close_text(double remaining, bool person_watches) {
    if (remaining <= 0) return "Close";
    // Must agree with the close button's handler in build_test_ad: a person can leave early, a
    // simulated viewer's ad cannot be closed until the time is up.
    return person_watches ? "Skip" : "Wait " + std::to_string(whole_seconds(remaining));
}

void TestAdScreen::update() {
    if (!network) return;
    const auto show = network->current_show();
    // press_close() drops the show at once, while Platform removes this object in a later input
    // phase; until then the last texts stay.
    if (!show) return;
    const bool rewarded = show->format == sim::Format::Rewarded || show->format == sim::Format::RewardedInterstitial;
    if (auto* t = countdown.get()) t->text = countdown_text(show->remaining(), rewarded);
    if (auto* t = close_label.get()) t->text = close_text(show->remaining(), network->interactive());
}

// Returns null when no show is up. The caller must destroy the result, and the network must
// outlive it, since both button handlers capture it by reference.
GameObject* build_test_ad(engine::World& w, sim::SimNetwork& network) {
    const auto show = network.current_show();
    if (!show) return nullptr;
    GameObject* root = w.create(kTestAdObject);
    // The show runs on in the network core across a scene change, so its screen has to survive one
    // too.
    root->dont_destroy_on_load();
    auto* canvas = root->add_component<engine::Canvas>();
    canvas->sort_order = 30000;  // over every screen of the game
    root->add_component<engine::RectTransform>()->stretch = true;

    // The ad itself: a tap on it is a click on the ad.
    GameObject* body = w.create("Ad_Body", root);
    body->add_component<engine::RectTransform>()->stretch = true;
    auto* backdrop = body->add_component<engine::UiImage>();
    backdrop->color = {0.06f, 0.07f, 0.10f, 1};
    auto* tap = body->add_component<engine::Button>();
    tap->on_click.push_back([&network] { network.click_ad(); });

    const engine::Color c = brand(show->network);
    const engine::Color white{1, 1, 1, 1};
    panel(w, root, "Ad_Card", {640, 360}, {900, 440}, c);
    panel(w, root, "Ad_Card_Shade", {640, 500}, {900, 160}, {0, 0, 0, 0.25f});
    words(w, root, "Ad_Badge", "TEST AD", 26, {110, 40}, 200, {1.0f, 0.85f, 0.25f, 1});
    words(w, root, "Ad_Network", show->network, 72, {640, 260}, 880, white);
    words(w, root, "Ad_Format", std::string(sim::format_label(show->format)), 44, {640, 345}, 880, white);
    auto* screen = root->add_component<TestAdScreen>();
    screen->network = &network;
    screen->countdown = words(w, root, "Ad_Countdown", "", 40, {640, 500}, 880, white);

    // The close button, top right, as test ads have it.
    GameObject* close = w.create("Ad_Close", root);
    place(close, {1170, 50}, {180, 64});
    auto* close_back = close->add_component<engine::UiImage>();
    close_back->color = {0.92f, 0.92f, 0.95f, 1};
    auto* button = close->add_component<engine::Button>();
    button->on_click.push_back([&network] {
        // The show is looked up at press time, as it may have ended since the button was built.
        // With 5 s ads and no person watching, a press at 3.2 s does nothing while the label reads
        // "Wait 2".
        const auto s = network.current_show();
        // A person may skip at any time; a simulated viewer's ad closes only once it has run.
        if (s && (network.interactive() || s->can_close())) network.press_close();
    });
    screen->close_label = words(w, close, "Ad_Close_Label", "", 30, {90, 32}, 180, {0.1f, 0.1f, 0.12f, 1});
    screen->close_label->shadow = false;  // dark words on a light button
    // Fills the two labels created empty above, so they have their words before the first regular
    // update.
    screen->update();
    return root;
}

}  // namespace sdk
