// Textures made on first use: painted once, whoever asks first, and only when asked.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/render/image.h"

namespace {

using engine::Image;
using engine::Texture;
using engine::TexturePtr;

// The painter keeps a reference to `calls`, so the counter must outlive the texture; the tests
// here declare it first. Each call makes a texture of its own, and textures may share one counter.
TexturePtr counted(std::atomic<int>& calls, int size) {
    return engine::make_texture_on_first_use("Counted", [&calls, size] {
        ++calls;
        return Image(size, size, {10, 20, 30, 255});
    });
}

TEST(TextureOnFirstUse, StaysUnpaintedUntilAskedThenPaintsOnce) {
    std::atomic<int> calls{0};
    TexturePtr t = counted(calls, 4);
    EXPECT_FALSE(t->ready());
    // Reading the `image` field directly must not start the painting; only `pixels()` further down
    // does.
    EXPECT_TRUE(t->image.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t->pixels().width, 4);
    EXPECT_EQ(t->pixels().at(3, 3), (engine::Rgba8{10, 20, 30, 255}));
    EXPECT_TRUE(t->ready());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->image.width, 4) << "once painted, readers of the image see it";
}

TEST(TextureOnFirstUse, TextureGivenItsPictureIsReadyAndKeepsIt) {
    TexturePtr t = engine::make_texture("Plain", Image(2, 3));
    EXPECT_TRUE(t->ready());
    EXPECT_EQ(t->pixels().height, 3);
}

TEST(TextureOnFirstUse, ManyThreadsAskingAtOnceGetOnePainting) {
    std::atomic<int> calls{0};
    // Size 64 gives each asker a width to compare, so a thread that got an unfinished picture is
    // counted in `wrong`.
    TexturePtr t = counted(calls, 64);
    std::vector<std::thread> askers;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 8; ++i)
        askers.emplace_back([&] {
            if (t->pixels().width != 64) ++wrong;
        });
    // All threads must be joined before the counters are read, as they hold references to locals
    // of this test.
    for (auto& a : askers) a.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(wrong, 0);
}

TEST(TextureOnFirstUse, PaintPendingPaintsEachListedTextureOnceAndNoOther) {
    std::atomic<int> listed_calls{0}, other_calls{0};
    std::vector<TexturePtr> listed;
    for (int i = 0; i < 20; ++i) listed.push_back(counted(listed_calls, 8));
    TexturePtr other = counted(other_calls, 8);
    std::vector<Texture*> asked;
    for (auto& t : listed) asked.push_back(t.get());
    asked.push_back(listed.front().get());  // shown twice in one frame
    asked.push_back(nullptr);               // an untextured batch
    // The list has 22 entries: 20 textures, one repeat and one null. Twenty paintings means that
    // the repeat was not painted twice and the null was passed over.
    engine::paint_pending(asked);
    EXPECT_EQ(listed_calls, 20);
    for (auto& t : listed) EXPECT_TRUE(t->ready());
    EXPECT_EQ(other_calls, 0);
    EXPECT_FALSE(other->ready());
    engine::paint_pending(asked);
    EXPECT_EQ(listed_calls, 20) << "a second frame paints nothing again";
}

}  // namespace
