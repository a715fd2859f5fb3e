#include "game/shell/share_app_rate_more_game.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"

std::string ShareApp_Rate_MoreGame::app_details_link(const std::string& identifier) const {
    return Store_Link_Base + "/store/apps/details?id=" + identifier;
}

// The name goes in as it is: the store reads the studio's name, spaces and all.
std::string ShareApp_Rate_MoreGame::developer_link(const std::string& company) const {
    return Store_Link_Base + "/store/apps/developer?id=" + company;
}

// The share intent, step by step as the phone builds it.
void ShareApp_Rate_MoreGame::BT_shareText_URL() {
    engine::Device& d = world().device();
    using B = engine::JavaBridge;
    // 1. and 2. Subject and text.
    subject = d.product_name();
    body = app_details_link(d.identifier()) + "\n" + kShareTail;
    engine::JavaBridge& java = d.java();
    // 3. A bare intent.
    const engine::JavaObject intent = java.new_object(B::kIntentClass);
    // 4. to 7. A plain-text send with its subject and text.
    java.call(intent, "setAction", {java.get_static(B::kIntentClass, "ACTION_SEND")});
    java.call(intent, "setType", {std::string("text/plain")});
    java.call(intent, "putExtra", {java.get_static(B::kIntentClass, "EXTRA_SUBJECT"), subject});
    java.call(intent, "putExtra", {java.get_static(B::kIntentClass, "EXTRA_TEXT"), body});
    // 8. Started directly by the current activity: the system shows its share sheet.
    const engine::JavaValue activity = java.get_static(B::kPlayerClass, "currentActivity");
    if (const auto* a = std::get_if<engine::JavaObject>(&activity)) java.call(*a, "startActivity", {intent});
}

// Written whether or not the player rates: the prompt never comes back.
void ShareApp_Rate_MoreGame::BT_RateUS() {
    world().device().open_url(app_details_link(world().device().identifier()));
    world().prefs().set_int(keys::RateUS_Click, 1);
}

void ShareApp_Rate_MoreGame::BT_MoreGame() {
    world().device().open_url(developer_link(world().device().company_name()));
}
