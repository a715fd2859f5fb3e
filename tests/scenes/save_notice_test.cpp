// The notice that progress cannot be saved: told once in whatever scene is up, again only
// after saving worked and then failed again, and the held progress reaches the disk.
#include "scenes/shell/save_notice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "scenes/common/long_lived.h"
#include "support/full_disk_vfs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Builds the draw list for a 1280 by 720 screen and looks for a text equal to the whole string. A
// text may be split into several spans, so these are joined before comparing.
bool drawn(engine::World& w, const std::string& text) {
    const engine::DrawList list = engine::build_draw_list(w, 1280, 720);
    for (const auto& t : list.texts) {
        std::string all;
        for (const auto& s : t.spans) all += s.text;
        if (all == text) return true;
    }
    return false;
}

class SaveNoticeTest : public ::testing::Test {
protected:
    // Opens a store in a new temporary folder, hands it to the world, loads "First" and only then
    // adds the notice. The last step lets the notice run one frame before a test looks at it.
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // string and dir_ is copied from it afterwards. An empty TMPDIR counts as unset.
        std::string tmpl = (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "kite_notice_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        auto opened = Prefs::open(dir_);
        ASSERT_EQ(opened.status, Prefs::OpenStatus::Ok) << opened.message;
        prefs_ = std::move(opened.prefs);
        w_.set_prefs(prefs_.get());
        // Two plain scenes, to show the notice outlives a load.
        for (const char* name : {"First", "Second"}) {
            // The second argument differs by scene: 0 for "First", 1 for "Second".
            w_.register_scene(name, name[0] == 'F' ? 0 : 1, [](engine::World& w) { w.create("Scenery"); });
        }
        ASSERT_TRUE(w_.load_scene_now("First"));
        notice_ = shell::add_save_notice(w_, tuning_);
        w_.step();
    }
    void TearDown() override {
        // The store is closed before its folder is removed. The error_code overload keeps a failed
        // removal from throwing out of the teardown.
        prefs_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.1 s gives 6.0 + 0.5, cut
    // to 6 frames.
    void seconds(double s) { w_.run_frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Declared first, so it is built before the store is opened and destroyed after both prefs_
    // and w_.
    test_support::FullDiskVfs disk_;
    fs::path dir_;
    std::unique_ptr<Prefs> prefs_;
    engine::World w_;
    shell::SaveNoticeTuning tuning_;
    shell::Save_Notice* notice_ = nullptr;
};

TEST_F(SaveNoticeTest, AFullDiskIsToldOnceOnScreenAndThenTheSaveResumes) {
    EXPECT_FALSE(notice_->showing());
    ASSERT_TRUE(w_.prefs().set_int("M_TOTAL_COINS", 100));
    w_.step();
    EXPECT_FALSE(notice_->showing()) << "nothing to tell while saving works";

    disk_.full = true;
    // The refused value is not lost: the end of this test reads 118, not 100, from the reopened
    // store.
    EXPECT_FALSE(w_.prefs().set_int("M_TOTAL_COINS", 118));  // a cut payout
    w_.step();
    ASSERT_TRUE(notice_->showing());
    EXPECT_TRUE(drawn(w_, tuning_.disk_full_text));
    EXPECT_EQ(w_.log().count("Progress could not be saved: database or disk is full"), 1);

    // A paused game still counts the notice down; later refusals are not told again.
    w_.set_time_scale(0);
    // The tenth of a second on top makes sure the display time has fully passed. With the time
    // scale at 0, this fails if the notice counts scaled time.
    seconds(tuning_.failed_seconds + 0.1);
    EXPECT_FALSE(notice_->showing());
    EXPECT_FALSE(drawn(w_, tuning_.disk_full_text));
    // A second refusal during the same failure, on another key, so two values now wait to be
    // written.
    EXPECT_FALSE(w_.prefs().set_int("M_LEVEL_NO", 2));
    seconds(1);
    EXPECT_FALSE(notice_->showing()) << "told twice for one full disk";
    w_.set_time_scale(1);

    disk_.full = false;
    // The first write after space returns must succeed and also carry the two values held since
    // the disk filled.
    EXPECT_TRUE(w_.prefs().set_int("SELECTED_KITE", 3));
    w_.step();
    EXPECT_TRUE(drawn(w_, tuning_.saved_again_text));
    seconds(tuning_.saved_again_seconds + 0.1);
    EXPECT_FALSE(notice_->showing());

    // The store is closed and opened again so the values below come from the file, not from
    // memory. The world's pointer is cleared because it would otherwise refer to a destroyed
    // store.
    prefs_.reset();
    w_.set_prefs(nullptr);
    auto reopened = Prefs::open(dir_);
    ASSERT_EQ(reopened.status, Prefs::OpenStatus::Ok) << reopened.message;
    EXPECT_EQ(reopened.prefs->get_int("M_TOTAL_COINS"), 118);
    EXPECT_EQ(reopened.prefs->get_int("M_LEVEL_NO"), 2);
    EXPECT_EQ(reopened.prefs->get_int("SELECTED_KITE"), 3);
    // The reopened store goes back into the fixture so that TearDown closes it before deleting the
    // folder.
    prefs_ = std::move(reopened.prefs);
    w_.set_prefs(prefs_.get());
}

TEST_F(SaveNoticeTest, IsToldAgainInTheNextSceneOnlyAfterSavingWorkedInBetween) {
    disk_.full = true;
    EXPECT_FALSE(w_.prefs().set_int("M_TOTAL_COINS", 130));
    w_.step();
    ASSERT_TRUE(notice_->showing());
    seconds(tuning_.failed_seconds + 0.1);

    disk_.full = false;
    EXPECT_TRUE(w_.prefs().set_int("M_TOTAL_COINS", 131));
    // The load is asked for before any frame has run since the successful save, so the notice has
    // to live through the scene change with news still to tell.
    w_.load_scene("Second");
    seconds(tuning_.saved_again_seconds + 0.1);
    ASSERT_EQ(w_.scene_name(), "Second");
    ASSERT_NE(w_.find("Save_Notice"), nullptr) << "the notice went with the scene";

    disk_.full = true;
    EXPECT_FALSE(w_.prefs().set_int("M_TOTAL_COINS", 150));
    w_.step();
    EXPECT_TRUE(notice_->showing());
    EXPECT_TRUE(drawn(w_, tuning_.disk_full_text));
    // One log line for each run of failures: the first full disk, then this one after a good save.
    EXPECT_EQ(w_.log().count("Progress could not be saved: database or disk is full"), 2);
}

TEST_F(SaveNoticeTest, AnotherRefusalIsToldWithoutBlamingTheDisk) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(prefs_->file_path().c_str(), &other), SQLITE_OK);
    // A second connection takes SQLite's write lock, so the store's own write is refused for a
    // reason other than a full disk. The lock is given back before the frame that shows the
    // notice.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(w_.prefs().set_int("M_TOTAL_COINS", 250));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    w_.step();
    EXPECT_TRUE(drawn(w_, tuning_.failing_text));
}

TEST_F(SaveNoticeTest, NeverTakesATouchMeantForTheGame) {
    engine::GameObject* canvas = w_.create("Scene_Canvas");
    canvas->add_component<engine::Canvas>();
    // The button fills the screen, so it lies under the notice wherever the notice is placed.
    canvas->add_component<engine::RectTransform>()->stretch = true;
    engine::GameObject* under = w_.create("Button_Under_The_Notice", canvas);
    under->add_component<engine::RectTransform>()->size = {1280, 720};
    auto* button = under->add_component<engine::Button>();
    disk_.full = true;
    EXPECT_FALSE(w_.prefs().set_int("M_TOTAL_COINS", 130));
    w_.step();
    ASSERT_TRUE(notice_->showing());
    // The middle of the notice: half of the 1280 width, and half the notice's height below its top
    // margin. The hit test there must find the button, not the notice.
    const engine::Vec2 on_the_notice{640, tuning_.top_margin + tuning_.size.y * 0.5f};
    EXPECT_EQ(w_.ui().hit_test(on_the_notice), button);
}

}  // namespace

namespace {

// Here the shared builder makes the notice, where the tests above add it by hand. Both scenes run
// that builder, so a count of two would mean the second scene did not see the first one's object.
TEST(SaveNoticeLongLived, TheFirstSceneMakesItAndNoLaterSceneMakesASecond) {
    engine::World w;
    for (const char* name : {"First", "Second"})
        w.register_scene(name, 0, [](engine::World& wo) { long_lived::make_long_lived(wo); });
    ASSERT_TRUE(w.load_scene_now("First"));
    w.load_scene("Second");
    w.run_frames(3);
    int notices = 0;
    for (auto& o : w.objects()) notices += o->is_alive() && o->name() == shell::kSaveNoticeObject;
    EXPECT_EQ(notices, 1);
}

}  // namespace
