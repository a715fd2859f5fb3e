// The two ways of drawing a frame agree: our rasterizer (no GPU, offscreen) and the SDL
// renderer path a GPU uses. And the kept sky gives the same picture as drawing it anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/backend/sdl/painter.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/soft_painter.h"
#include "engine/render/render.h"
#include "support/offscreen.h"
#include "support/render_scene.h"

using namespace engine;

namespace {

// One of each thing a frame is made of: a sky, a textured quad, a line, a half see-through button
// and text in two sizes. KeptSkyDrawsTheSamePictureAsANewOne later looks the quad up by the name
// "Quad".
void small_scene(World& w) {
    test_util::add_camera(w);
    w.render_settings().skybox =
        test_util::material(test_util::solid_texture({90, 150, 230, 255}, 4, 64), "Skybox/Panorama");
    // Squares of 4 by 4 texels: (0, 0) gives 0 and is green, (4, 0) gives 1 and is red, (4, 4)
    // gives 2 and is green again. The hard edges show up a picture that is shifted or flipped.
    Image checker(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            checker.at(x, y) = ((x / 4 + y / 4) % 2) ? Rgba8{250, 40, 40, 255} : Rgba8{20, 200, 60, 255};
    test_util::add_quad(w, {0.5f, 0.3f, 4}, {1.5f, 1.5f}, test_util::material(make_texture("checker", checker)));
    GameObject* string = w.create("String");
    auto* line = string->add_component<LineRenderer>();
    line->set_positions({{-2, -1.5f, 3}, {0.5f, 0.3f, 4}});
    line->start_width = line->end_width = 0.03f;
    line->start_color = line->end_color = {0, 0, 1, 1};
    GameObject* canvas = w.create("Canvas");
    canvas->add_component<Canvas>();
    GameObject* button = w.create("Button", canvas);
    auto* rt = button->add_component<RectTransform>();
    rt->anchor = {1, 1};
    rt->anchored_position = {-150, -120};
    rt->size = {160, 160};
    button->add_component<UiImage>()->texture = test_util::solid_texture({240, 120, 20, 200});
    GameObject* label = w.create("Label", canvas);
    auto* lrt = label->add_component<RectTransform>();
    lrt->anchor = {0.5f, 0};
    lrt->anchored_position = {0, 60};
    lrt->size = {400, 80};
    auto* t = label->add_component<Text>();
    t->text = "123<size=20>mtr</size>";
    t->font_size = 48;
}

}  // namespace

TEST(Painters, OurRasterizerAndTheSdlRendererPathAgree) {
    World w;
    small_scene(w);
    const DrawList list = build_draw_list(w, 1280, 720);
    const Image ours = test_util::render(w);
    Image sdl;
    std::string error;
    ASSERT_TRUE(engine::sdl::draw_with_sdl_renderer(list, sdl, error)) << error;
    // The list was built for 1280 by 720 while render() is given only the world, so the sizes are
    // checked before the pixels are compared one by one.
    ASSERT_EQ(sdl.width, ours.width);
    ASSERT_EQ(sdl.height, ours.height);
    int close = 0;
    // A pixel counts as close with a difference of up to 12, which leaves room for the two paths
    // to round blending and filtering differently. Of 921600 pixels more than 912384 must be
    // close.
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) close += test_util::diff(ours.pixels[i], sdl.pixels[i]) <= 12;
    // Edges may fall a pixel apart; everything else is the same picture.
    EXPECT_GT(close, static_cast<int>(ours.pixels.size() * 99 / 100));
}

TEST(Painters, KeptSkyDrawsTheSamePictureAsANewOne) {
    World w;
    small_scene(w);
    std::string error;
    auto out = engine::sdl::OffscreenBackend::create(1280, 720, error);
    ASSERT_TRUE(out) << error;
    const DrawList list = build_draw_list(w, 1280, 720);
    out->present(list);
    // Copied before the next present, since this first frame, drawn with nothing kept, is what the
    // later ones are measured against.
    const Image fresh = out->pixels();
    EXPECT_EQ(out->painter().last_stats().cached_batches, 0);
    out->present(list);  // unchanged for two frames: kept
    // The first frame has nothing to compare with, the second finds the same content and builds
    // the cache, and only the third draws from it. Presenting fewer times would leave the kept
    // picture untested.
    EXPECT_TRUE(out->painter().last_stats().cache_rebuilt);
    out->present(list);
    EXPECT_GT(out->painter().last_stats().cached_batches, 0);
    EXPECT_EQ(out->pixels().pixels, fresh.pixels);
    // Something moves: what changed is drawn again, and the picture follows.
    w.find("Quad")->transform().set_position({-0.5f, 0.3f, 4});
    const DrawList moved = build_draw_list(w, 1280, 720);
    out->present(moved);
    const Image after = out->pixels();
    // A backend with no earlier frames has nothing kept, so its picture shows what the moved scene
    // should look like.
    auto fresh_out = engine::sdl::OffscreenBackend::create(1280, 720, error);
    fresh_out->present(moved);
    EXPECT_EQ(after.pixels, fresh_out->pixels().pixels);
    // Without this the test would also pass if the move changed nothing on screen, and a stale
    // cache would go unnoticed.
    EXPECT_NE(after.pixels, fresh.pixels);
}

TEST(Painters, ATextureDrawnAgainAfterItsPixelsChange) {
    World w;
    test_util::add_camera(w);
    auto tex = test_util::solid_texture({200, 30, 30, 255});
    test_util::add_quad(w, {0, 0, 3}, {2, 2}, test_util::material(tex));
    std::string error;
    auto out = engine::sdl::OffscreenBackend::create(320, 180, error);
    ASSERT_TRUE(out) << error;
    out->present(build_draw_list(w, 320, 180));
    // The middle of a 320 by 180 frame, well inside the quad straight ahead of the camera, so
    // edges play no part in the colour.
    EXPECT_EQ(out->pixels().at(160, 90), (Rgba8{200, 30, 30, 255}));
    for (auto& p : tex->image.pixels) p = {30, 30, 200, 255};
    out->present(build_draw_list(w, 320, 180));
    EXPECT_EQ(out->pixels().at(160, 90), (Rgba8{200, 30, 30, 255}));  // same revision: the upload stands
    // The revision tells the painter that the pixels are new. Code that edits a texture's image in
    // place has to raise it, or the old upload goes on being drawn.
    ++tex->revision;
    out->present(build_draw_list(w, 320, 180));
    EXPECT_EQ(out->pixels().at(160, 90), (Rgba8{30, 30, 200, 255}));
}

// A label is measured once and its runs kept while what the layout reads stays the same.
// Whatever changes, a painter that drew the label before draws the picture a new one does.
TEST(Painters, KeptTextLayoutFollowsEveryChange) {
    constexpr int kW = 240, kH = 120;
    // Builds a new label on each call, so a change made for one case cannot leak into the next.
    auto base = [] {
        DrawText t;
        t.spans = {{"Level 12 ", 24}, {"mtr", 16}};
        t.rect = {20, 10, 200, 60};
        t.color = {255, 240, 200, 255};
        t.shadow = true;
        return t;
    };
    struct Case {
        const char* name;
        std::function<void(DrawText&)> change;
    };
    // Each case alters one thing a kept layout or picture could miss. Moving the "m" leaves the
    // joined text "Level 12 mtr" as it was and only shifts where size 24 gives way to 16, so
    // comparing the joined text alone would wrongly find a match.
    const Case cases[] = {
        {"nothing", [](DrawText&) {}},
        {"other words", [](DrawText& t) { t.spans[0].text = "Level 13 "; }},
        {"a smaller span", [](DrawText& t) { t.spans[1].size = 14; }},
        {"a letter moved between spans", [](DrawText& t) { t.spans[0].text = "Level 12 m", t.spans[1].text = "tr"; }},
        {"a span fewer", [](DrawText& t) { t.spans.pop_back(); }},
        {"half a pixel right", [](DrawText& t) { t.rect.x += 0.5f; }},
        {"lower", [](DrawText& t) { t.rect.y += 3; }},
        {"narrow enough to wrap", [](DrawText& t) { t.rect.w = 90; }},
        {"taller", [](DrawText& t) { t.rect.h = 100; }},
        {"left", [](DrawText& t) { t.align = TextAlign::Left; }},
        {"right", [](DrawText& t) { t.align = TextAlign::Right; }},
        {"bold", [](DrawText& t) { t.bold = true; }},
        {"other colour",
         [](DrawText& t) {
             // The colour does not move a letter, so the kept layout may still fit, but the
             // picture must change.
             t.color = {20, 40, 250, 160};
         }},
        {"turned",
         [](DrawText& t) {
             // The pivot is the middle of the label's rectangle: 20 + 200 / 2 and 10 + 60 / 2.
             t.rotation = 12, t.pivot = {120, 40};
         }},
    };
    // The label is copied into a new list each time, so a kept layout has to be found by what the
    // label says and not by which object it is.
    auto list_of = [](const DrawText& t) {
        DrawList list;
        list.reset(kW, kH);
        list.clear = {10, 20, 30, 255};
        list.add_text() = t;
        return list;
    };
    // With the static cache on, an unchanged frame could be taken from there, and the text would
    // not be drawn through its own cache.
    auto painter = [] {
        std::string error;
        auto p = engine::sdl::SoftPainter::create(error);
        EXPECT_TRUE(p) << error;
        if (p) p->set_static_cache(false);
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawText changed = base();
        c.change(changed);
        auto kept = painter(), fresh = painter();
        ASSERT_TRUE(kept && fresh);
        std::vector<std::uint32_t> a(kW * kH), b(kW * kH);
        kept->draw(list_of(base()), {a.data(), kW, kH, kW});
        kept->draw(list_of(base()), {a.data(), kW, kH, kW});
        EXPECT_EQ(kept->layout_cache_size(), 1u);  // the second frame measured nothing new
        // Drawn into the buffer that still holds the old label, while the fresh painter starts
        // from zeros. They match only if the frame is cleared fully and nothing of the old layout
        // is used.
        kept->draw(list_of(changed), {a.data(), kW, kH, kW});
        fresh->draw(list_of(changed), {b.data(), kW, kH, kW});
        EXPECT_EQ(a, b);
        // Two blank pictures would be equal as well, so at least one pixel must differ from the
        // first.
        EXPECT_NE(std::count(b.begin(), b.end(), b[0]), kW * kH) << "the label draws something";
    }
}

// What a frame no longer shows is let go a while after it was last drawn: a label's picture
// and layout and a texture's upload. Kept while still held for 300 frames, gone after.
TEST(Painters, UnusedTextAndPicturesAreLetGo) {
    constexpr int kW = 160, kH = 90;
    std::string error;
    auto painter = engine::sdl::SoftPainter::create(error);
    ASSERT_TRUE(painter) << error;
    painter->set_static_cache(false);
    std::vector<std::uint32_t> px(kW * kH);
    const engine::sdl::RasterTarget target{px.data(), kW, kH, kW};
    // The test and the shown list hold this texture to the end, so its upload is let go because of
    // its age and not because the texture is gone.
    const TexturePtr tex = test_util::solid_texture({200, 30, 30, 255});

    DrawList shown;
    shown.reset(kW, kH);
    DrawBatch& quad = shown.add_batch(tex, DrawLayer::Scene);
    const DrawVertex a{{10, 10}, {0, 0}, {255, 255, 255, 255}}, b{{60, 10}, {1, 0}, {255, 255, 255, 255}},
        c{{60, 60}, {1, 1}, {255, 255, 255, 255}};
    quad.vertices = {a, b, c};
    DrawText& label = shown.add_text();
    label.spans = {{"Level 3", 20}};
    label.rect = {0, 0, kW, 40};
    label.color = {255, 255, 255, 255};
    DrawList empty;
    empty.reset(kW, kH);

    painter->draw(shown, target);
    ASSERT_EQ(painter->texture_cache_size(), 1u);
    // How many pictures a label is split into is left open, so the test asks for at least one; its
    // layout is a single entry.
    ASSERT_GE(painter->text_cache_size(), 1u);
    ASSERT_EQ(painter->layout_cache_size(), 1u);
    // Looked at every 120 frames: at 240 frames on, the last drawing is 239 frames old.
    for (int i = 0; i < 239; ++i) painter->draw(empty, target);
    // 240 frames have been drawn by now, the label and quad only in the first. The check at this
    // frame must find them young enough, so a limit shorter than 239 frames would fail here.
    EXPECT_EQ(painter->texture_cache_size(), 1u);
    EXPECT_GE(painter->text_cache_size(), 1u);
    EXPECT_EQ(painter->layout_cache_size(), 1u);
    // At 360 it is 359 frames old: past the 300 kept.
    for (int i = 0; i < 120; ++i) painter->draw(empty, target);
    // Entries go at a check and not at the moment they pass 300 frames, which is why the test runs
    // on to frame 360. All three caches must be empty, as the empty list puts nothing new into
    // them.
    EXPECT_EQ(painter->texture_cache_size(), 0u);
    EXPECT_EQ(painter->text_cache_size(), 0u);
    EXPECT_EQ(painter->layout_cache_size(), 0u);
}
