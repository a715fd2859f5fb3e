/*
 * Works out which banners the simulated ad networks have on screen and draws each as a labelled
 * strip. The query asks each SDK whose pointer is set for what is visible, turns that SDK's own
 * position type into a common screen point and then into a canvas rect. The list comes out in a
 * fixed order of networks, and build_banner_strips makes UI objects from it under one root. The
 * two halves share only that list, so drawing needs no SDK.
 */
#include "sdk/banner_strips.h"

#include "engine/core/world.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/audience_network/audience_network.h"
#include "sdk/ironsource/ironsource.h"
#include "sdk/platform.h"
#include "sdk/zelvo/zelvo_ads.h"

namespace sdk {

namespace {

// A phone banner (320 x 50) and medium rectangle (300 x 250) as they come out on our canvas.
constexpr engine::Vec2 kBanner{480, 72};
constexpr engine::Vec2 kMRec{300, 250};

// `at` is the screen point the rect sits at: (0,0) top left, (1,1) bottom right.
engine::Rect placed(engine::Vec2 at, engine::Vec2 size) {
    // Only the space the rect leaves free is scaled: a 480 x 72 banner at {0.5, 1} gets equal
    // margins left and right and y = kCanvasHeight - 72, so its lower edge meets the canvas's.
    return {(engine::kCanvasWidth - size.x) * at.x, (engine::kCanvasHeight - size.y) * at.y, size.x, size.y};
}

engine::Vec2 at_admob(admob::AdPosition p) {
    switch (p) {
        case admob::AdPosition::Top: return {0.5f, 0};
        case admob::AdPosition::Bottom: return {0.5f, 1};
        case admob::AdPosition::TopLeft: return {0, 0};
        case admob::AdPosition::TopRight: return {1, 0};
        case admob::AdPosition::BottomLeft: return {0, 1};
        case admob::AdPosition::BottomRight: return {1, 1};
        case admob::AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the named positions, which lands at bottom centre.
    return {0.5f, 1};
}

engine::Vec2 at_max(max::AdViewPosition p) {
    // Indexed by the enum's number, so the order here has to follow max::AdViewPosition: 1 is top
    // centre, 3 the middle, 7 bottom centre.
    static constexpr engine::Vec2 spots[] = {{0, 0},    {0.5f, 0}, {1, 0},    {0.5f, 0.5f}, {0, 0.5f},
                                             {1, 0.5f}, {0, 1},    {0.5f, 1}, {1, 1}};
    const auto i = static_cast<int>(p);
    // The range test keeps a bad number from reading past the table; it falls to top left, not to
    // bottom centre as in the two switches.
    return (i >= 0 && i < 9) ? spots[i] : engine::Vec2{0, 0};
}

engine::Vec2 at_zelvo(zelvo::BannerPosition p) {
    switch (p) {
        case zelvo::BannerPosition::TopLeft: return {0, 0};
        case zelvo::BannerPosition::TopCenter: return {0.5f, 0};
        case zelvo::BannerPosition::TopRight: return {1, 0};
        case zelvo::BannerPosition::BottomLeft: return {0, 1};
        case zelvo::BannerPosition::BottomCenter: return {0.5f, 1};
        case zelvo::BannerPosition::BottomRight: return {1, 1};
        case zelvo::BannerPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}

}  // namespace

std::vector<BannerStrip> Platform::banners_on_screen() const {
    std::vector<BannerStrip> out;
    banners_on_screen(out);
    return out;
}

void Platform::banners_on_screen(std::vector<BannerStrip>& out) const {
    // Clearing keeps the vector's capacity, so a caller that passes the same one again can avoid a
    // new allocation.
    out.clear();
    if (admob_)
        if (auto v = admob_->banner(); v && v->visible()) {
            const bool mrec = v->size() == admob::AdSize::MediumRectangle;
            out.push_back({admob::kNetwork, mrec ? "Medium rectangle" : "Banner",
                           placed(at_admob(v->position()), mrec ? kMRec : kBanner)});
        }
    if (applovin_) {
        // MAX can have several views up at once, each with its own strip; the other networks add
        // one at most. The flag separates banners from medium rectangles.
        applovin_->each_view(false, [&](const max::MaxSdk::AdView& v) {
            if (v.loaded && v.shown) out.push_back({max::kNetwork, "Banner", placed(at_max(v.position), kBanner)});
        });
        applovin_->each_view(true, [&](const max::MaxSdk::AdView& v) {
            if (v.loaded && v.shown)
                out.push_back({max::kNetwork, "Medium rectangle", placed(at_max(v.position), kMRec)});
        });
    }
    if (ironsource_ && ironsource_->banner_visible())
        out.push_back(
            {ironsource::kNetwork, "Banner",
             placed({0.5f, ironsource_->banner_position() == ironsource::BannerPosition::Top ? 0.0f : 1.0f}, kBanner)});
    if (zelvo_ && zelvo_->banner_visible())
        out.push_back({zelvo::kNetwork, "Banner", placed(at_zelvo(zelvo_->banner_position()), kBanner)});
    if (audience_network_)
        if (auto v = audience_network_->ad_view(); v && v->visible()) {
            // Only Top is tested, so Custom is drawn at the bottom. Heights 50 and 90 both come
            // out as the 72-high banner.
            const bool top = v->position() == audience_network::AdPosition::Top;
            const bool rect = v->size() == audience_network::AdSize::RectangleHeight250;
            out.push_back({audience_network::kNetwork, rect ? "Medium rectangle" : "Banner",
                           placed({0.5f, top ? 0.0f : 1.0f}, rect ? kMRec : kBanner)});
        }
}

// Makes a new root at each call without looking for an earlier one, so the caller has to remove
// old strips itself. An empty list still gives a root, with no children.
engine::GameObject* build_banner_strips(engine::World& w, const std::vector<BannerStrip>& strips) {
    engine::GameObject* root = w.create(kBannerStripsObject);
    root->dont_destroy_on_load();
    root->add_component<engine::Canvas>()->sort_order = 29000;  // over the game, under a full-screen ad
    root->add_component<engine::RectTransform>()->stretch = true;
    for (const auto& s : strips) {
        engine::GameObject* o = w.create("Banner_Strip", root);
        auto* rt = o->add_component<engine::RectTransform>();
        // With anchor and pivot both zero, the x and y from placed() go in unchanged, with no
        // share of the parent's or strip's size to add.
        rt->anchor = {0, 0};
        rt->pivot = {0, 0};
        rt->size = {s.rect.w, s.rect.h};
        rt->anchored_position = {s.rect.x, s.rect.y};
        auto* back = o->add_component<engine::UiImage>();
        back->color = {0.97f, 0.97f, 0.93f, 0.95f};
        engine::GameObject* label = w.create("Banner_Label", o);
        label->add_component<engine::RectTransform>()->stretch = true;
        auto* t = label->add_component<engine::Text>();
        // For an ironSource banner this reads "Test ad · ironSource Banner".
        t->text = "Test ad · " + std::string(s.network) + " " + std::string(s.format);
        t->font_size = 20;
        t->bold = true;
        t->shadow = false;
        t->color = {0.15f, 0.15f, 0.2f, 1};
        t->raycast_target = false;
    }
    return root;
}

}  // namespace sdk
