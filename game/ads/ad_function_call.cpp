/*
 * Passes button calls on to the AIO_Ads_Manager instance, doing nothing when there is none, and
 * rewrites the reward label from the prefs at each update.
 */
#include "game/ads/ad_function_call.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/state/prefs_keys.h"

namespace {
constexpr int kMoneyCode = 1;
}

void AD_Function_Call::update() {
    if (auto* t = RWD_TXT.get()) t->text = "REWARD = " + std::to_string(world().prefs().get_int(keys::REWARD_VALUE));
}

void AD_Function_Call::Show_Banner() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Show_Banner();
}

void AD_Function_Call::Hide_Banner() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Hide_Banner();
}

void AD_Function_Call::Show_INS() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Show_INS();
}

void AD_Function_Call::Show_RWD() {
    // Stored before the video is requested, so the type is in place by the time a reward arrives.
    world().prefs().set_int(keys::REWARD_ADS_TYPE, kMoneyCode);
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Show_RWD();
}

void AD_Function_Call::SceneChange_BTN(int val) { world().load_scene(val); }
