// Share, rate and more games against the device's test double: the share intent's calls in
// the bridge's transcript, and the store links the device was asked to open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/home/home_screen.h"
#include "game/shell/share_app_rate_more_game.h"
#include "game/state/prefs_keys.h"

namespace {

// The store link base is set between begin_build and end_build, so the component already has it
// when the world enables its objects. Each test makes its own ShareWorld, so no test sees
// another's stored values or device records.
struct ShareWorld {
    engine::World w;
    ShareApp_Rate_MoreGame* share = nullptr;
    ShareWorld() {
        w.begin_build();
        share = w.create("Share")->add_component<ShareApp_Rate_MoreGame>();
        share->Store_Link_Base = "https://store.example";
        w.end_build();
    }
    engine::TestDevice& device() { return w.test_device(); }
};

TEST(Share, BuildsTheSendIntentStepByStepAndStartsItDirectly) {
    ShareWorld s;
    s.share->BT_shareText_URL();
    // The transcript is compared whole, so an extra call, a missing one or a change of order fails
    // the test. The intent is the first object the bridge creates, which is why startActivity is
    // handed object#1.
    const std::vector<std::string> expected = {
        "new android.content.Intent",
        "static android.content.Intent.ACTION_SEND",
        "call Intent.setAction(android.intent.action.SEND)",
        "call Intent.setType(text/plain)",
        "static android.content.Intent.EXTRA_SUBJECT",
        "call Intent.putExtra(android.intent.extra.SUBJECT, Kite Fight)",
        "static android.content.Intent.EXTRA_TEXT",
        "call Intent.putExtra(android.intent.extra.TEXT, "
        "https://store.example/store/apps/details?id=com.kitegame.kitefight\n"
        " Free Download Now and Enjoy..)",
        "static engine.android.Player.currentActivity",
        "call Activity.startActivity(object#1)",
    };
    EXPECT_EQ(s.device().java().transcript(), expected);
    ASSERT_EQ(s.device().shares.size(), 1u);
    const engine::ShareRequest& r = s.device().shares[0];
    EXPECT_EQ(r.action, "android.intent.action.SEND");
    EXPECT_EQ(r.mime_type, "text/plain");
    EXPECT_EQ(r.subject, "Kite Fight");
    EXPECT_EQ(r.text,
              "https://store.example/store/apps/details?id=com.kitegame.kitefight\n Free Download Now and Enjoy..");
    EXPECT_EQ(s.share->last_body(), r.text);
    EXPECT_TRUE(r.chooser_title.empty()) << "no chooser around it";
}

TEST(Share, AnEmptyProductNameSharesWithAnEmptySubject) {
    ShareWorld s;
    // The name changes after the component was built, so the share has to read it at the moment of
    // the call.
    s.device().identity.product_name = "";
    s.share->BT_shareText_URL();
    ASSERT_EQ(s.device().shares.size(), 1u);
    EXPECT_EQ(s.device().shares[0].subject, "");
}

TEST(Share, RateOpensTheDetailsPageAndSilencesThePromptForGood) {
    ShareWorld s;
    s.w.begin_build();
    auto* home = s.w.create("HomeScreen")->add_component<HomeScreen>();
    engine::GameObject* prompt = s.w.create("Rate_Dialog");
    // The prompt starts hidden, so at the end of the test it can be active only if something in
    // between opened it.
    prompt->set_active(false);
    home->Rate_Dialog = prompt;
    s.w.end_build();
    s.w.step();
    s.share->BT_RateUS();
    EXPECT_EQ(s.device().opened_urls,
              std::vector<std::string>{"https://store.example/store/apps/details?id=com.kitegame.kitefight"});
    EXPECT_EQ(s.w.prefs().get_int(keys::RateUS_Click), 1);
    // RateDialog_Open is set to 1 right before the check, and the prompt must still stay hidden
    // once RateUS_Click holds 1.
    s.w.prefs().set_int(keys::RateDialog_Open, 1);
    home->Check_Rate_Dialog();
    EXPECT_FALSE(prompt->active_self());
}

TEST(Share, MoreGamesPassesTheCompanyNameUnchanged) {
    ShareWorld s;
    s.device().identity.company_name = "Kite Game Studio";
    s.share->BT_MoreGame();
    // The spaces in the name reach the link as they are, turned neither into %20 nor into plus
    // signs.
    EXPECT_EQ(s.device().opened_urls,
              std::vector<std::string>{"https://store.example/store/apps/developer?id=Kite Game Studio"});
}

}  // namespace
