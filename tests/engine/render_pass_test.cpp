// The render pass: what the draw list holds for a scene, independent of any backend.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render.h"
#include "engine/render/render_pass.h"
#include "support/render_scene.h"

using namespace engine;
using test_util::add_camera;
using test_util::add_quad;
using test_util::material;
using test_util::solid_texture;

namespace {

// Most tests build their draw list at this size because fit_canvas gives it scale 1 with no bars,
// so canvas units and output pixels coincide. The UI tests depend on that: their literals, such as
// 640 and 360 for the middle, would need scaling at another size.
constexpr int W = 1280, H = 720;

// Screen-space bounding box of a batch's vertices.
struct Box {
    // Starts inside out, so the first vertex sets both ends of each axis. A batch without vertices
    // leaves x0 above x1 and y0 above y1.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
// Takes the vertices as they are, without clipping to the output, so a box may reach past W or H;
// the near plane test relies on this.
Box bounds(const DrawBatch& b) {
    Box r;
    for (const DrawVertex& v : b.vertices) {
        r.x0 = std::min(r.x0, v.pos.x), r.x1 = std::max(r.x1, v.pos.x);
        r.y0 = std::min(r.y0, v.pos.y), r.y1 = std::max(r.y1, v.pos.y);
    }
    return r;
}

// Walks the commands rather than the batches, so the result is in drawing order. The index is
// looked up in batches after the kind has been checked, as it is taken for a batch index for
// Triangles commands alone. The pointers lead into l.batches and last no longer than the list.
std::vector<const DrawBatch*> batches_of(const DrawList& l, DrawLayer layer) {
    std::vector<const DrawBatch*> out;
    for (const DrawCommand& c : l.commands)
        if (c.kind == DrawCommand::Kind::Triangles && l.batches[c.index].layer == layer)
            out.push_back(&l.batches[c.index]);
    return out;
}
std::vector<const DrawBatch*> batches_of(DrawList&&, DrawLayer) = delete;  // would point into a temporary

// The batches of one layer, copied out of a fresh list.
std::vector<DrawBatch> layer_of(World& w, DrawLayer layer) {
    // The list needs a name: batches_of refuses a temporary. Its pointers are followed and the
    // batches copied before l goes out of scope, so callers may keep the result while they change
    // the world and build again.
    const DrawList l = build_draw_list(w, W, H);
    std::vector<DrawBatch> out;
    for (const DrawBatch* b : batches_of(l, layer)) out.push_back(*b);
    return out;
}

// Reads the vertices as a plain triangle list, three to a triangle, and sums half the absolute
// cross product of two edges. Winding therefore doesn't matter, but overlapping triangles count
// twice.
float area(const DrawBatch& b) {
    float a = 0;
    // Adding 2 to i instead of subtracting it from size() keeps the unsigned arithmetic from
    // wrapping on an empty batch, which then has area 0.
    for (std::size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
        const Vec2 p = b.vertices[i].pos, q = b.vertices[i + 1].pos, r = b.vertices[i + 2].pos;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

}  // namespace

TEST(CanvasFit, LetterboxesToSixteenByNine) {
    struct Case {
        int w, h;
        CanvasFit want;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720, 1.0f}},
        {1920, 1080, {0, 0, 1920, 1080, 1.5f}},
        {1000, 1000, {0, 218, 1000, 563, 1000.0f / 1280.0f}},  // bars above and below
        {2000, 720, {360, 0, 1280, 720, 1.0f}},                // bars left and right
    };
    for (const auto& c : cases) {
        const CanvasFit f = fit_canvas(c.w, c.h);
        EXPECT_EQ(f.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_NEAR(f.scale, c.want.scale, 1e-4f);
    }
    // Pointers map back into canvas units, through the bars' offset.
    const CanvasFit f = fit_canvas(2000, 720);
    // Takes off the bar's offset before dividing by the scale: (1000 - 360) / 1 = 640.
    const Vec2 p = output_to_canvas(f, {360 + 640, 360});
    EXPECT_NEAR(p.x, 640, 1e-3f);
    EXPECT_NEAR(p.y, 360, 1e-3f);
    // The result is not clamped to the canvas: (100 - 360) / 1 = -260, so a caller can tell a
    // pointer over a bar by its sign.
    EXPECT_LT(output_to_canvas(f, {100, 10}).x, 0.0f);  // over the left bar: outside the canvas
}

// world_to_screen gives an optional point, empty when there is nothing to project, so the results
// are asserted before they are dereferenced.
TEST(RenderPass, ProjectsRightRightAndUpUp) {
    World w;
    add_camera(w);
    const auto centre = world_to_screen(w, {0, 0, 10}, W, H);
    const auto right = world_to_screen(w, {2, 0, 10}, W, H);
    const auto up = world_to_screen(w, {0, 2, 10}, W, H);
    ASSERT_TRUE(centre && right && up);
    EXPECT_NEAR(centre->x, W / 2.0f, 1e-3f);
    EXPECT_NEAR(centre->y, H / 2.0f, 1e-3f);
    EXPECT_GT(right->x, centre->x);                      // +X is screen right
    EXPECT_LT(up->y, centre->y);                         // +Y is up the screen
    EXPECT_FALSE(world_to_screen(w, {0, 0, -5}, W, H));  // behind the camera
    // Vertical field of view: a point at the top edge of a 60 degree view.
    const auto edge = world_to_screen(w, {0, 10 * std::tan(deg_to_rad(30.0f)), 10}, W, H);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->y, 0.0f, 1e-2f);
}

TEST(RenderPass, TurnedCameraSeesWhatIsInFrontOfIt) {
    World w;
    Camera* cam = add_camera(w);
    cam->game_object().transform().set_rotation(euler(0, 90, 0));  // now looking down +X
    const auto p = world_to_screen(w, {10, 0, 0}, W, H);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, W / 2.0f, 1e-2f);
    const auto left = world_to_screen(w, {10, 0, 3}, W, H);  // +Z is on its left now
    ASSERT_TRUE(left);
    EXPECT_LT(left->x, W / 2.0f);
    // After the quarter turn this point has a depth of about 0 along the view direction, short of
    // the near plane at 0.1, so it has no screen position.
    EXPECT_FALSE(world_to_screen(w, {0, 0, 10}, W, H));  // beside it, not in front
}

// No other renderer is added, so the front command has to be the sky's.
TEST(RenderPass, SkyFirstStretchedAndTinted) {
    World w;
    add_camera(w);
    auto sky = material(solid_texture({10, 20, 30, 255}), "Skybox/Panorama");
    sky->set_color("_Tint", {0.5f, 1, 1, 1});
    w.render_settings().skybox = sky;
    const DrawList l = build_draw_list(w, W, H);
    ASSERT_FALSE(l.commands.empty());
    const DrawBatch& b = l.batches[l.commands.front().index];
    EXPECT_EQ(b.layer, DrawLayer::Sky);
    const Box r = bounds(b);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, W);
    EXPECT_EQ(r.y1, H);
    // The vertex colour carries the tint alone: 0.5 * 255 = 127.5 rounds to 128, and green is 255
    // although the texture's green is 20. The texture's own colour stays in the texture.
    EXPECT_EQ(b.vertices[0].color.r, 128);
    EXPECT_EQ(b.vertices[0].color.g, 255);
}

// The near quad is added first, so creation order alone would give the wrong answer. Each quad has
// its own texture, by which its batch is recognised in the list.
TEST(RenderPass, FarBatchesComeFirstAndSortingOrderWins) {
    World w;
    add_camera(w);
    MeshRenderer* near_q = add_quad(w, {0, 0, 5}, {1, 1}, material(solid_texture({255, 0, 0, 255})), "Near");
    MeshRenderer* far_q = add_quad(w, {0, 0, 20}, {1, 1}, material(solid_texture({0, 255, 0, 255})), "Far");
    // Gives the textures of the first two commands in drawing order. The world has no skybox or
    // canvas, so commands 0 and 1 are the two scene batches. Any other count gives two null
    // textures, which fail the comparisons below instead of indexing past the end.
    auto scene = [&] {
        const DrawList l = build_draw_list(w, W, H);
        return batches_of(l, DrawLayer::Scene).size() == 2
                   ? std::pair(l.batches[l.commands[0].index].texture, l.batches[l.commands[1].index].texture)
                   : std::pair(TexturePtr{}, TexturePtr{});
    };
    auto [first, second] = scene();
    EXPECT_EQ(first, far_q->shared_materials()[0]->texture);
    EXPECT_EQ(second, near_q->shared_materials()[0]->texture);
    // The far quad would otherwise still come first by depth; raising its order above the near
    // quad's puts the near one in front of the list.
    far_q->sorting_order = 1;  // drawn later whatever its distance
    std::tie(first, second) = scene();
    EXPECT_EQ(first, near_q->shared_materials()[0]->texture);
}

TEST(RenderPass, ClipsAtTheNearPlane) {
    World w;
    add_camera(w);
    // A floor running from behind the camera to far in front of it.
    GameObject* o = w.create("Floor");
    // Laid flat, the 20 long quad covers z from -5 to 15, one unit below the eye, so it crosses
    // the near plane. Dividing by depth without clipping first would fold the part behind the
    // camera back onto the screen.
    o->transform().set_position({0, -1, 5});
    o->transform().set_rotation(euler(90, 0, 0));
    auto* r = o->add_component<MeshRenderer>();
    r->mesh = make_quad_mesh(4, 20);
    r->set_materials({material(solid_texture({200, 200, 200, 255}))});
    const DrawList l = build_draw_list(w, W, H);
    const auto scene = batches_of(l, DrawLayer::Scene);
    ASSERT_EQ(scene.size(), 1u);
    for (const DrawVertex& v : scene[0]->vertices) {
        EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y));
        // Vertices made by the cut take their uv by interpolation along the edge, so it must stay
        // within the quad's 0 to 1, give or take rounding.
        EXPECT_GE(v.uv.y, -1e-4f);
        EXPECT_LE(v.uv.y, 1.0f + 1e-4f);
    }
    // The floor reaches the bottom of the screen and climbs towards the horizon.
    const Box b = bounds(*scene[0]);
    // The cut edge, at depth 0.1, lands thousands of pixels below the screen. The far edge, at
    // depth 15, lands about 623.5 / 15 = 42 pixels below the middle, near the horizon but not over
    // it.
    EXPECT_GT(b.y1, H);
    EXPECT_GT(b.y0, H / 2.0f);
}

// A triangle touching the near plane is drawn as it stands; one reaching a hair behind it is
// cut there into two.
TEST(RenderPass, TrianglesOnTheNearPlaneAreKeptWhole) {
    // Has to equal the near distance set by add_camera, since the cases lie one float step to
    // either side of it.
    const float near = 0.1f;  // add_camera's
    struct Case {
        const char* name;
        float z;  // of the first corner; the others lie at 5
        // Cutting off one corner leaves a four-sided shape, drawn as two triangles, hence 6; an
        // uncut triangle has 3.
        std::size_t vertices;
    };
    const Case cases[] = {
        {"wholly in front", 5.0f, 3},
        {"a corner on the plane", near, 3},
        {"a corner a hair in front", std::nextafter(near, 1.0f), 3},
        {"a corner a hair behind", std::nextafter(near, 0.0f), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        add_camera(w);
        auto mesh = std::make_shared<Mesh>();
        const Vec3 corners[3] = {{0.0f, 0.0f, c.z}, {1, 0, 5}, {0, 1, 5}};
        for (const Vec3& p : corners) mesh->vertices.push_back({p, {0, 0}, Color{}});
        mesh->indices = {0, 1, 2};
        GameObject* o = w.create("Shard");
        auto* r = o->add_component<MeshRenderer>();
        r->mesh = mesh;
        r->set_materials({material(solid_texture({200, 200, 200, 255}))});
        const DrawList l = build_draw_list(w, W, H);
        const auto scene = batches_of(l, DrawLayer::Scene);
        ASSERT_EQ(scene.size(), 1u);
        ASSERT_EQ(scene[0]->vertices.size(), c.vertices);
        // A cut triangle has new corners on the near plane in place of the one behind it, so its
        // vertices can't be matched one to one with the mesh's.
        if (c.vertices != 3) continue;
        // Whole: each corner where the camera puts that point, in the mesh's order.
        for (std::size_t k = 0; k < 3; ++k) {
            const auto at = world_to_screen(w, corners[k], W, H);
            ASSERT_TRUE(at.has_value());
            // Compared exactly, without tolerance: the pass and world_to_screen must come to the
            // same floats for the same point.
            EXPECT_EQ(scene[0]->vertices[k].pos, *at);
        }
    }
}

// The line runs level across the view, so the height of its bounding box is its drawn width. The
// three parts cover the lower limit, the range in between and the upper limit.
TEST(RenderPass, LinesStayAtLeastOnePixelWide) {
    World w;
    add_camera(w);
    GameObject* o = w.create("String");
    auto* line = o->add_component<LineRenderer>();
    // At depth 400 the width projects to 0.025 * 623.5 / 400 = 0.04 pixels, far below the minimum.
    line->set_positions({{-5, 0, 400}, {5, 0, 400}});  // far away: a 0.025 wide string is a hair
    line->start_width = line->end_width = 0.025f;
    line->start_color = line->end_color = {1, 0, 0, 1};
    DrawList l = build_draw_list(w, W, H);
    auto scene = batches_of(l, DrawLayer::Scene);
    ASSERT_EQ(scene.size(), 1u);
    Box b = bounds(*scene[0]);
    EXPECT_GE(b.y1 - b.y0, kMinLineWidthPx - 1e-3f);
    EXPECT_EQ(scene[0]->vertices[0].color.r, 255);
    // Near by, the width follows the distance...
    line->set_positions({{-1, 0, 2}, {1, 0, 2}});
    line->start_width = line->end_width = 0.008f;
    l = build_draw_list(w, W, H);
    // Assigning to l replaced the batches the old pointers led to, so they have to be fetched
    // again after each rebuild.
    scene = batches_of(l, DrawLayer::Scene);
    ASSERT_EQ(scene.size(), 1u);
    b = bounds(*scene[0]);
    // Pixels per world unit at depth 1: 360 / tan(30) = 623.5. A width of 0.008 at depth 2 then
    // gives about 2.5 pixels.
    const float focal = H * 0.5f / std::tan(deg_to_rad(30.0f));
    EXPECT_NEAR(b.y1 - b.y0, 0.008f * focal / 2.0f, 0.3f);
    // ...up to a thread's width: a string right by the eye is no pole.
    line->start_width = line->end_width = 0.1f;
    l = build_draw_list(w, W, H);
    scene = batches_of(l, DrawLayer::Scene);
    ASSERT_EQ(scene.size(), 1u);
    b = bounds(*scene[0]);
    // Unlimited, 0.1 at depth 2 would be about 31 pixels. The cap is given for a 720 high output
    // and grows with the height; here the factor is 1.
    EXPECT_NEAR(b.y1 - b.y0, kMaxLineWidthPx * static_cast<float>(H) / 720.0f, 1e-3f);
}

// The quad, the string and the image all start out white, so a red of 128 can come only from the
// ambient light of 0.5 and 255 means the light was left out.
TEST(RenderPass, LightDimsMeshesButNotStringsOrHud) {
    World w;
    add_camera(w);
    w.render_settings().ambient_light = {0.5f, 0.5f, 0.5f, 1};
    add_quad(w, {0, 0, 5}, {1, 1}, material(nullptr));
    GameObject* o = w.create("String");
    auto* line = o->add_component<LineRenderer>();
    line->set_positions({{-1, 1, 5}, {1, 1, 5}});
    line->start_color = line->end_color = {1, 1, 1, 1};
    GameObject* canvas = w.create("Canvas");
    canvas->add_component<Canvas>();
    GameObject* img = w.create("Img", canvas);
    img->add_component<RectTransform>();
    img->add_component<UiImage>();
    const DrawList l = build_draw_list(w, W, H);
    const auto scene = batches_of(l, DrawLayer::Scene);
    ASSERT_EQ(scene.size(), 2u);
    int lit = 0, unlit = 0;
    // Sorts the two batches by colour rather than position, so the test does not depend on which
    // is drawn first.
    for (const DrawBatch* b : scene) (b->vertices[0].color.r == 128 ? lit : unlit)++;
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(unlit, 1);
    const auto ui = batches_of(l, DrawLayer::Ui);
    ASSERT_EQ(ui.size(), 1u);
    EXPECT_EQ(ui[0]->vertices[0].color.r, 255);
}

// Culling goes by the material's shader name: "Standard" drops the side facing away,
// "Sprites/Default" keeps both.
TEST(RenderPass, BackFacesOfSolidsAreSkippedSpritesShowBothSides) {
    World w;
    add_camera(w);
    // make_quad_mesh faces -Z... whichever way: turned both ways, a solid shows once.
    MeshRenderer* solid = add_quad(w, {0, 0, 5}, {1, 1}, material(nullptr, "Standard"));
    auto count = [&] { return layer_of(w, DrawLayer::Scene).size(); };
    const std::size_t front = count();
    solid->game_object().transform().set_rotation(euler(0, 180, 0));
    const std::size_t back = count();
    // The sum asks for one visible side without saying which, so it also fails if the quad shows
    // from both sides or from neither.
    EXPECT_EQ(front + back, 1u);
    solid->set_materials({material(nullptr, "Sprites/Default")});
    EXPECT_EQ(count(), 1u);
    solid->game_object().transform().set_rotation(identity_rotation());
    EXPECT_EQ(count(), 1u);
}

TEST(RenderPass, BillboardsShowTheirPictureUnmirrored) {
    World w;
    Camera* cam = add_camera(w);
    cam->game_object().transform().set_rotation(euler(-20, 30, 0));  // any view
    // A point on the view axis, so the card's middle falls on the screen's middle and the checks
    // below can split the picture at W / 2 and H / 2.
    const Vec3 ahead = cam->game_object().transform().forward() * 6.0f;
    // A card whose face is +Z, picture upright seen from there, wound like the engine's boxes.
    auto card = std::make_shared<Mesh>();
    const Color c{1, 1, 1, 1};
    // Seen from its +Z side the card has +X on the left, which is why u = 0 goes with x = 0.5.
    card->vertices = {{{0.5f, -0.5f, 0}, {0, 1}, c},
                      {{0.5f, 0.5f, 0}, {0, 0}, c},
                      {{-0.5f, 0.5f, 0}, {1, 0}, c},
                      {{-0.5f, -0.5f, 0}, {1, 1}, c}};
    card->indices = {0, 1, 2, 0, 2, 3};
    MeshRenderer* r = add_quad(w, ahead, {1, 1}, material(nullptr, "Standard"));
    r->mesh = card;
    r->game_object().transform().set_rotation(euler(0, 123, 45));  // ignored for a billboard
    r->billboard = true;
    const DrawList l = build_draw_list(w, W, H);
    const auto scene = batches_of(l, DrawLayer::Scene);
    ASSERT_EQ(scene.size(), 1u);  // its face is turned to the camera, so it is not culled
    // Left of the picture (u = 0) on the left of the screen, its top (v = 0) at the top.
    for (const DrawVertex& v : scene[0]->vertices) {
        // Comparing the two conditions for equality checks both halves at once: a mirrored picture
        // would fail at every corner, not just on one side.
        EXPECT_EQ(v.uv.x < 0.5f, v.pos.x < W / 2.0f);
        EXPECT_EQ(v.uv.y < 0.5f, v.pos.y < H / 2.0f);
    }
}

TEST(RenderPass, InactiveAndDisabledRenderersAreNotDrawn) {
    World w;
    add_camera(w);
    MeshRenderer* r = add_quad(w, {0, 0, 5}, {1, 1}, material(nullptr, "Sprites/Default"));
    EXPECT_EQ(layer_of(w, DrawLayer::Scene).size(), 1u);
    r->set_enabled(false);
    EXPECT_EQ(layer_of(w, DrawLayer::Scene).size(), 0u);
    // Switched back on before the object is deactivated, so the last check rests on the object's
    // state alone.
    r->set_enabled(true);
    r->game_object().set_active(false);
    EXPECT_EQ(layer_of(w, DrawLayer::Scene).size(), 0u);
}

// ---------------------------------------------------------------- UI

class UiPassTest : public ::testing::Test {
protected:
    World w;
    // Declared after w because its initializer uses it; members are built in declaration order.
    GameObject* canvas = w.create("Canvas");
    void SetUp() override {
        canvas->add_component<Canvas>();
        canvas->add_component<RectTransform>()->stretch = true;
    }
    // Adds an image under parent. With the anchor at {0, 0} the position counts from a corner of
    // the parent, so {640, 360} is the middle of a 1280x720 canvas; with the default anchor {0, 0}
    // would already be the middle.
    UiImage* image(GameObject* parent, Vec2 centre, Vec2 size, Color c = {1, 1, 1, 1}) {
        GameObject* o = w.create("Image", parent);
        auto* rt = o->add_component<RectTransform>();
        rt->anchor = {0, 0};
        rt->anchored_position = centre;
        rt->size = size;
        auto* img = o->add_component<UiImage>();
        img->color = c;
        return img;
    }
};

TEST_F(UiPassTest, FillAmountsCutTheImage) {
    UiImage* img = image(canvas, {640, 360}, {200, 100});
    struct Case {
        FillMethod method;
        float fill;
        float area;
    };
    // The full image is 200 * 100 = 20000. None ignores the amount, and 1.5 is held to a full
    // image. Radial cuts by true angle: 0.125 is 45 degrees, which in the 100 by 50 quarter leaves
    // a triangle of 50 * 50 / 2 = 1250, not half the quarter.
    const Case cases[] = {
        {FillMethod::None, 0.3f, 20000},   {FillMethod::Horizontal, 0.5f, 10000}, {FillMethod::Vertical, 0.25f, 5000},
        {FillMethod::Radial, 0.25f, 5000}, {FillMethod::Radial, 1.0f, 20000},     {FillMethod::Radial, 0.125f, 1250},
        {FillMethod::Horizontal, 0.0f, 0}, {FillMethod::Horizontal, 1.5f, 20000},
    };
    for (const auto& c : cases) {
        img->fill_method = c.method;
        img->fill_amount = c.fill;
        const auto ui = layer_of(w, DrawLayer::Ui);
        float a = 0;
        // Summing over the batches lets an amount of 0 pass whether it gives no batch or an empty
        // one.
        for (const DrawBatch& b : ui) a += area(b);
        EXPECT_NEAR(a, c.area, 1.0f) << static_cast<int>(c.method) << " " << c.fill;
    }
    // Horizontal fills from the left, vertical from the bottom, radial from 12 o'clock clockwise.
    img->fill_method = FillMethod::Horizontal;
    img->fill_amount = 0.5f;
    Box b = bounds(layer_of(w, DrawLayer::Ui)[0]);
    EXPECT_NEAR(b.x0, 540, 1e-3f);
    EXPECT_NEAR(b.x1, 640, 1e-3f);
    // The amount is still 0.5 here. Screen y grows downwards, so the lower half of 310 to 410 is
    // 360 to 410.
    img->fill_method = FillMethod::Vertical;
    b = bounds(layer_of(w, DrawLayer::Ui)[0]);
    EXPECT_NEAR(b.y0, 360, 1e-3f);
    EXPECT_NEAR(b.y1, 410, 1e-3f);
    img->fill_method = FillMethod::Radial;
    img->fill_amount = 0.25f;
    b = bounds(layer_of(w, DrawLayer::Ui)[0]);
    EXPECT_NEAR(b.x0, 640, 1e-3f);  // top-right quarter
    EXPECT_NEAR(b.y1, 360, 1e-3f);
}

TEST_F(UiPassTest, RotationIsCounterClockwiseOnScreen) {
    UiImage* img = image(canvas, {640, 360}, {200, 20});
    img->game_object().transform().set_local_rotation(euler(0, 0, 90));
    const Box b = bounds(layer_of(w, DrawLayer::Ui)[0]);
    EXPECT_NEAR(b.x1 - b.x0, 20, 1e-2f);  // the long side now runs up the screen
    EXPECT_NEAR(b.y1 - b.y0, 200, 1e-2f);
    // Where the right end went: up (counter-clockwise), carrying u = 1.
    const auto verts = layer_of(w, DrawLayer::Ui)[0].vertices;
    for (const DrawVertex& v : verts) EXPECT_EQ(v.uv.x > 0.5f, v.pos.y < 360);
}

// The fixture's canvas has neither order set, and falls between the -10 and 10 canvases although
// it was created first.
TEST_F(UiPassTest, CanvasesBySortOrderWidgetsDepthFirstHiddenSkipped) {
    UiImage* a = image(canvas, {100, 100}, {10, 10}, {1, 0, 0, 1});
    UiImage* child = image(&a->game_object(), {0, 0}, {5, 5}, {0, 1, 0, 1});
    image(canvas, {200, 100}, {10, 10}, {0, 0, 1, 1});
    GameObject* top = w.create("Top");
    top->add_component<Canvas>()->sort_order = 10;
    top->add_component<RectTransform>()->stretch = true;
    image(top, {300, 100}, {10, 10}, {1, 1, 0, 1});
    GameObject* bottom = w.create("Bottom");
    bottom->add_component<Canvas>()->sort_order = -10;
    bottom->add_component<RectTransform>()->stretch = true;
    image(bottom, {400, 100}, {10, 10}, {1, 0, 1, 1});

    // Takes one colour from each batch's first vertex, so the list shows drawing order. Each image
    // must come out as its own batch for this to hold.
    auto colours = [&] {
        std::vector<std::array<int, 3>> out;
        for (const DrawBatch& b : layer_of(w, DrawLayer::Ui))
            out.push_back({b.vertices[0].color.r, b.vertices[0].color.g, b.vertices[0].color.b});
        return out;
    };
    using C = std::array<int, 3>;
    // Magenta from the lowest canvas, then red, its green child before its blue sibling, and
    // yellow from the highest.
    EXPECT_EQ(colours(), (std::vector<C>{{255, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}));
    // The child is switched off by itself; making its parent transparent is a separate reason for
    // drawing nothing, so two ways of hiding are checked in one pass.
    child->game_object().set_active(false);
    a->color.a = 0;  // see-through images draw nothing
    EXPECT_EQ(colours(), (std::vector<C>{{255, 0, 255}, {0, 0, 255}, {255, 255, 0}}));
}

TEST_F(UiPassTest, TextCarriesSpansSizesAndScale) {
    GameObject* o = w.create("Label", canvas);
    auto* rt = o->add_component<RectTransform>();
    rt->size = {300, 60};
    auto* t = o->add_component<Text>();
    // The tag splits the text into two spans and is itself left out of both. Its 20 is a size of
    // its own, not relative to font_size.
    t->text = "450<size=20>mtr</size>";
    t->font_size = 46;
    t->align = TextAlign::Right;
    o->transform().set_local_scale({1.5f, 1.5f, 1});
    DrawList l = build_draw_list(w, 2560, 1440);  // twice the layout size
    ASSERT_EQ(l.texts.size(), 1u);
    const DrawText& d = l.texts[0];
    ASSERT_EQ(d.spans.size(), 2u);
    EXPECT_EQ(d.spans[0].text, "450");
    // The object's scale and the canvas scale multiply: 46 * 1.5 * 2 = 138, and 20 * 1.5 * 2 = 60
    // for the second span.
    EXPECT_FLOAT_EQ(d.spans[0].size, 46 * 1.5f * 2);
    EXPECT_EQ(d.spans[1].text, "mtr");
    EXPECT_FLOAT_EQ(d.spans[1].size, 20 * 1.5f * 2);
    EXPECT_EQ(d.align, TextAlign::Right);
    EXPECT_NEAR(d.rect.w, 300 * 1.5f * 2, 1e-2f);
    // Scaling keeps the label's middle in place: 900 wide, from 830 to 1730, around 1280.
    EXPECT_NEAR(d.rect.x + d.rect.w * 0.5f, 1280, 1e-2f);
}

TEST_F(UiPassTest, ParticlesAreDrawnWhereTheyFly) {
    GameObject* o = w.create("Burst", canvas);
    auto* rt = o->add_component<RectTransform>();
    rt->anchored_position = {0, 0};
    auto* burst = o->add_component<ParticleBurst>();
    burst->count = 10;
    w.step();  // live
    // Played after a step has made the component live; the list is built with no further step in
    // between.
    burst->play();
    const auto ui = layer_of(w, DrawLayer::Ui);
    ASSERT_EQ(ui.size(), 1u);
    // The burst is one batch, with two triangles for each of its 10 particles.
    EXPECT_EQ(ui[0].vertices.size(), 10u * 6u);
    const Box b = bounds(ui[0]);
    // The particles need not lie evenly around their origin, so the middle of their box is held to
    // within 12 pixels.
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 640, 12);
}

// Vertex colours become bytes rounded to nearest, clamped, each channel in its place; a
// colour that is not a number draws black rather than whatever its bits happen to give.
TEST(RenderPass, VertexColoursRoundToTheNearestByte) {
    const float half = 0.5f / 255.0f;  // half way to the first step up
    const float nan = std::nanf("");
    struct Case {
        Color in;
        Rgba8 out;
    };
    // Multiplied by 255, half gives 0.5 and rounds up to 1, while 0.45 / 255 gives 0.45 and goes
    // down to 0. The float just below 1 must still reach 255, which truncation would miss. In the
    // last case the numeric channels keep their values, 51 and 153, beside the ones that are not
    // numbers.
    const Case cases[] = {
        {{0, 1, 0.5f, 1}, {0, 255, 128, 255}},
        {{half, 0.45f / 255.0f, 1.5f, -0.5f}, {1, 0, 255, 0}},
        {{std::nextafter(1.0f, 0.0f), -0.0f, 1e30f, -1e30f}, {255, 0, 255, 0}},
        {{nan, 0.2f, nan, 0.6f}, {0, 51, 0, 153}},
    };
    for (const Case& c : cases) {
        World w;
        add_camera(w);
        // A line is used because the scene's light doesn't touch it, so the colour reaches the
        // vertices unchanged.
        auto* line = w.create("String")->add_component<LineRenderer>();
        line->set_positions({{-1, 0, 5}, {1, 0, 5}});
        line->start_color = line->end_color = c.in;
        const DrawList l = build_draw_list(w, W, H);
        const auto scene = batches_of(l, DrawLayer::Scene);
        ASSERT_EQ(scene.size(), 1u);
        const Rgba8 got = scene[0]->vertices[0].color;
        // Cast to int so that a failure prints numbers and not characters.
        EXPECT_EQ(got, c.out) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
}
