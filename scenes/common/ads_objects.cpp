/*
 * Builds the ad facade's object tree, then the AdMob manager and the analytics reporter as
 * separate root objects. The facade's object is itself the canvas, and the banner strip and both
 * notices are its children, so they share its sort order. All three start hidden, and the facade
 * gets pointers to them to show when needed. Settings are copied into the scripts before
 * end_build.
 */
#include "scenes/common/ads_objects.h"

#include "engine/ui/ui.h"
#include "game/ads/admob/ad_googleads_manager.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"

namespace long_lived {

namespace {

// The anchor is left at its default, so a caller that wants another one sets it on the returned
// rect, as the banner strip does.
engine::RectTransform* rect(engine::GameObject* o, engine::Vec2 size, engine::Vec2 at = {0, 0}) {
    auto* rt = o->add_component<engine::RectTransform>();
    rt->size = size;
    rt->anchored_position = at;
    return rt;
}

engine::Text* label(engine::World& w, engine::GameObject* parent, const char* name, const char* text, int size,
                    engine::Color colour, engine::Vec2 box, engine::Vec2 at) {
    engine::GameObject* o = w.create(name, parent);
    rect(o, box, at);
    auto* t = o->add_component<engine::Text>();
    t->text = text;
    t->font_size = size;
    t->color = colour;
    t->raycast_target = false;
    return t;
}

// A dimmed screen with a panel, a title and a line; it takes the touches under it while up,
// so a second tap cannot start a second request.
engine::GameObject* notice(engine::World& w, engine::GameObject* canvas, const char* name, const char* title,
                           const char* line, const AdNoticeLook& look) {
    engine::GameObject* root = w.create(name, canvas);
    root->add_component<engine::RectTransform>()->stretch = true;
    root->add_component<engine::UiImage>()->color = look.shade;
    engine::GameObject* frame = w.create("Frame", root);
    // Made before the panel and larger by the rim on both sides, so the rim shows around it: a
    // 620x220 panel with a width of 6 gets a 632x232 frame.
    rect(frame, look.panel_size + engine::Vec2{2 * look.frame_width, 2 * look.frame_width});
    auto* rim = frame->add_component<engine::UiImage>();
    rim->color = look.frame;
    rim->raycast_target = false;
    engine::GameObject* panel = w.create("Panel", root);
    rect(panel, look.panel_size);
    auto* back = panel->add_component<engine::UiImage>();
    back->color = look.panel;
    back->raycast_target = false;
    const float w_in = look.panel_size.x - 40;
    label(w, panel, "Title", title, look.title_size, look.title_colour, {w_in, 70}, {0, -40});
    label(w, panel, "Line", line, look.line_size, look.line_colour, {w_in, 50}, {0, 40});
    // Hidden last, when the whole tree is in place; the caller keeps the returned root, since
    // switching that one object shows or hides everything in the notice.
    root->set_active(false);
    return root;
}

}  // namespace

void make_ads_objects(engine::World& w, const AdSettings& s, const AdNoticeLook& look) {
    w.begin_build();

    engine::GameObject* ads = w.create(kAdsObject);
    ads->add_component<engine::Canvas>()->sort_order = look.sort_order;
    ads->add_component<engine::RectTransform>()->stretch = true;
    auto* facade = ads->add_component<AIO_Ads_Manager>();
    facade->Promotion_URL = s.promotion_url;

    engine::GameObject* strip = w.create(kBannerCanvas, ads);
    auto* strip_rt = rect(strip, look.banner_strip_size);
    // Anchor and pivot both at the middle of the bottom edge: with a zero offset the strip's lower
    // edge sits on the screen's, whatever the window height.
    strip_rt->anchor = {0.5f, 1.0f};
    strip_rt->pivot = {0.5f, 1.0f};
    auto* strip_img = strip->add_component<engine::UiImage>();
    strip_img->color = look.banner_strip;
    // The strip is a backdrop and must not swallow touches meant for controls under it.
    strip_img->raycast_target = false;
    strip->set_active(false);
    facade->Banner_Canvas_Obj = strip;

    facade->ADS_Loading_Dialog = notice(w, ads, kAdsComingDialog, look.ads_coming_title, look.ads_coming_line, look);
    facade->Pls_Wait_Dialog = notice(w, ads, kPleaseWaitDialog, look.please_wait_title, look.please_wait_line, look);

    auto* admob = w.create(kAdmobObject)->add_component<AD_GoogleAds_Manager>();
    admob->adUnitId_Banner = s.admob_banner;
    admob->adUnitId_INST = s.admob_interstitial;
    admob->adUnitId_RWD_Video = s.admob_rewarded;
    admob->adUnitId_AppOpen = s.admob_app_open;
    admob->adUnitId_RWD_INS_EXTRA = s.admob_rewarded_interstitial;
    admob->test_device_ids = s.admob_test_devices;

    w.create(kAnalyticsObject)->add_component<GameAnalytics_INIT_Script>();

    w.end_build();
}

}  // namespace long_lived
