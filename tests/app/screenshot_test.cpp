// A headless picture of the gameplay scene, checked pixel by pixel: the sky where the sky
// is, the player's kite where the camera sees it, the controls where their rects are.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/names.h"
#include "scenes/registry.h"
#include "test_util.h"

using namespace engine;
namespace n = kite_fly_names;

namespace {

constexpr int W = 1280, H = 720;

class GameplayShot : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::in_memory();
    World w;

    void start(int weather) {
        prefs->set_int(keys::SelectedWeather, weather);
        w.set_prefs(prefs.get());
        w.random().seed(1);
        register_scenes(w);
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        w.run_frames(120);  // the kite drifts out; the camera follows it
    }

    // The texel a picture shows at a point of a rect, times a colour.
    static Rgba8 texel(Texture& t, float u, float v, Color tint = {1, 1, 1, 1}) {
        const Image& img = t.pixels();  // the scene's pictures are painted on first use
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(img.width)), 0, img.width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(img.height)), 0, img.height - 1);
        const Rgba8 c = img.at(x, y);
        auto m = [](std::uint8_t a, float f) {
            return static_cast<std::uint8_t>(std::lround(a * std::clamp(f, 0.0f, 1.0f)));
        };
        return {m(c.r, tint.r), m(c.g, tint.g), m(c.b, tint.b), m(c.a, tint.a)};
    }
};

}  // namespace

TEST_F(GameplayShot, TopOfThePictureIsTheSky) {
    start(1);
    const Image shot = test_util::render(w);
    ASSERT_EQ(shot.width, W);
    ASSERT_EQ(shot.height, H);
    const Material& sky = *w.render_settings().skybox;
    ASSERT_TRUE(sky.texture);
    int samples = 0, match = 0;
    for (int y = 2; y < 40; y += 6)
        for (int x = 5; x < W; x += 37) {
            ++samples;
            const Rgba8 want = texel(*sky.texture, (static_cast<float>(x) + 0.5f) / W,
                                     (static_cast<float>(y) + 0.5f) / H, sky.get_color("_Tint"));
            match += test_util::diff(shot.at(x, y), want) <= 4;
        }
    // The distance read-out and a passing kite may cover a few samples; nothing else may.
    EXPECT_GT(match, samples * 85 / 100) << match << " of " << samples;
}

TEST_F(GameplayShot, PlayersKiteShowsItsDesignWhereTheCameraSeesIt) {
    start(1);
    GameObject* kite = w.find(n::kPlayerKite);
    ASSERT_TRUE(kite);
    auto* r = kite->get_component<MeshRenderer>();
    ASSERT_TRUE(r && !r->shared_materials().empty() && r->shared_materials()[0]->texture);
    const Texture& design = *r->shared_materials()[0]->texture;
    const auto at = world_to_screen(w, kite->transform().position(), W, H);
    ASSERT_TRUE(at);
    ASSERT_TRUE(at->x > 0 && at->x < W && at->y > 0 && at->y < H) << at->x << "," << at->y;

    const Image with = test_util::render(w);
    r->set_enabled(false);
    const Image without = test_util::render(w);
    r->set_enabled(true);

    // Only the kite differs between the two pictures: around its projected position, in the
    // colours of its design.
    int changed = 0, in_design = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (test_util::diff(with.at(x, y), without.at(x, y)) <= 2) continue;
            ++changed;
            sx += x, sy += y;
            bool found = false;
            for (int ty = 0; ty < design.image.height && !found; ty += 2)
                for (int tx = 0; tx < design.image.width && !found; tx += 2) {
                    const Rgba8 t = design.image.at(tx, ty);
                    found = t.a == 255 && test_util::diff(t, with.at(x, y)) <= 8;
                }
            in_design += found;
        }
    ASSERT_GT(changed, 30);
    // The string is tied at the kite's position: near the middle of the diamond, whose tail
    // hangs below it.
    EXPECT_NEAR(sx / changed, at->x, 12.0);
    EXPECT_NEAR(sy / changed, at->y, 24.0);
    EXPECT_GT(in_design, changed * 6 / 10) << in_design << " of " << changed;
}

TEST_F(GameplayShot, ControlsAreDrawnInTheirRects) {
    start(1);
    struct Probe {
        const char* name;
        float u, v;  // where in the rect to look, clear of labels and handles
    };
    const Probe probes[] = {{n::kKhechButton, 0.5f, 0.85f},
                            {n::kDhilButton, 0.5f, 0.85f},
                            {n::kSlider, 0.9f, 0.5f},
                            {n::kTapButton, 0.5f, 0.5f}};
    for (const Probe& p : probes) {
        GameObject* o = w.find(p.name);
        ASSERT_TRUE(o) << p.name;
        const Rect rect = o->get_component<RectTransform>()->rect();
        auto* img = o->get_component<UiImage>();
        ASSERT_TRUE(img && img->texture) << p.name;
        const int x = static_cast<int>(rect.x + rect.w * p.u), y = static_cast<int>(rect.y + rect.h * p.v);
        const float u = (static_cast<float>(x) + 0.5f - rect.x) / rect.w,
                    v = (static_cast<float>(y) + 0.5f - rect.y) / rect.h;
        const Rgba8 t = texel(*img->texture, u, v, img->color);
        ASSERT_GT(t.a, 100) << p.name << ": probe a visible part of the picture";
        // The picture over whatever is behind it.
        const Rgba8 shown = test_util::render(w).at(x, y);
        img->set_enabled(false);
        const Rgba8 behind = test_util::render(w).at(x, y);
        img->set_enabled(true);
        const float a = t.a / 255.0f;
        auto over = [&](std::uint8_t s, std::uint8_t d) {
            return static_cast<std::uint8_t>(std::lround(s * a + d * (1 - a)));
        };
        const Rgba8 want{over(t.r, behind.r), over(t.g, behind.g), over(t.b, behind.b), 255};
        EXPECT_LE(test_util::diff(shown, want), 4) << p.name;
    }
}

TEST_F(GameplayShot, NightIsDarkerThanDay) {
    start(3);
    const Image night = test_util::render(w);
    World day_world;
    auto day_prefs = Prefs::in_memory();
    day_prefs->set_int(keys::SelectedWeather, 1);
    day_world.set_prefs(day_prefs.get());
    day_world.random().seed(1);
    register_scenes(day_world);
    ASSERT_TRUE(day_world.load_scene_now("Kite_Fly"));
    day_world.run_frames(120);
    const Image day = test_util::render(day_world);
    auto brightness = [](const Image& img, int y0, int y1) {
        double s = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < img.width; ++x) s += img.at(x, y).r + img.at(x, y).g + img.at(x, y).b;
        return s / (img.width * (y1 - y0));
    };
    EXPECT_LT(brightness(night, 0, 100), brightness(day, 0, 100) * 0.5);      // the sky
    EXPECT_LT(brightness(night, 450, 540), brightness(day, 450, 540) * 0.8);  // the city under it
}
