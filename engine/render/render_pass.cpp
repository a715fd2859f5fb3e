/*
 * Turns the world's current state into a flat list of screen-space triangles and text for a
 * backend to draw. build_draw_list lays down the sky, then the scene as seen by the main camera,
 * then the UI, and this order is what puts later things on top. Scene geometry goes from view
 * space through culling, near clipping and projection into batches that are sorted far to near,
 * while UI is only scaled from canvas units and keeps its tree order. Textures that ended up in a
 * batch but have no picture yet are painted last. The canvas helpers and world_to_screen convert
 * single points for callers.
 */
#include "engine/render/render_pass.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render.h"

namespace engine {

namespace {

#if defined(__SSE2__)
// Every vertex a frame draws passes here: the four channels at once. NaN goes to 0, as the
// one-at-a-time form below gives.
Rgba8 to_rgba8(Color c) {
    // The load below reads four floats starting at r, so Color must be exactly four packed floats.
    static_assert(sizeof(Color) == 4 * sizeof(float) && sizeof(Rgba8) == 4);
    __m128 v = _mm_loadu_ps(&c.r);
    // Operand order matters: _mm_max_ps returns its second operand when the first is NaN, so zero
    // has to come second.
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    // Adding 0.5 before truncating rounds to nearest: 0.5 becomes 127.5, then 128.
    const __m128i i = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
    const auto word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
}
#else
std::uint8_t to_byte(float v) {
    // The comparison is false for NaN, which therefore takes the 0 branch.
    v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
Rgba8 to_rgba8(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }
#endif
Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Sprites show both sides (rival kites face their anchors, not the camera); other materials
// draw only the faces turned towards the camera, which also spares drawing hidden walls.
bool two_sided(const Material& m) { return std::string_view(m.shader).starts_with("Sprites/"); }

// A bounding sphere per mesh, kept while the mesh lives (the scene shares a few meshes
// among many renderers). The frame loop is single-threaded, so one cache serves it.
struct MeshBounds {
    Vec3 center{0, 0, 0};
    float radius = 0;
};
// Returns a reference into the cache. The bounds are computed once per mesh, so vertices changed
// after the first call would not be noticed.
const MeshBounds& mesh_bounds(const MeshPtr& mesh) {
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        MeshBounds bounds;
    };
    static std::unordered_map<const Mesh*, Entry> cache;
    static std::size_t sweep_at = 256;
    auto it = cache.find(mesh.get());
    // The address alone is not enough: a new mesh can be allocated where a dead one stood. The
    // weak pointer shows whether the entry still belongs to this very mesh.
    if (it != cache.end() && it->second.owner.lock() == mesh) return it->second.bounds;
    // Dead entries are swept only when the cache reaches the limit, which then moves to twice the
    // survivors: 200 left gives 400, 50 left gives the floor of 256. This keeps the sweep rare as
    // the number of live meshes grows.
    if (cache.size() >= sweep_at) {
        for (auto e = cache.begin(); e != cache.end();) e = e->second.owner.expired() ? cache.erase(e) : std::next(e);
        sweep_at = std::max<std::size_t>(256, cache.size() * 2);
    }
    MeshBounds b;
    if (!mesh->vertices.empty()) {
        Vec3 lo = mesh->vertices[0].pos, hi = lo;
        for (const Vertex& v : mesh->vertices) lo = glm::min(lo, v.pos), hi = glm::max(hi, v.pos);
        // The centre is the middle of the bounding box, and the radius reaches the farthest vertex
        // from it. A mesh without vertices keeps a zero radius at the origin.
        b.center = (lo + hi) * 0.5f;
        for (const Vertex& v : mesh->vertices) b.radius = std::max(b.radius, glm::length(v.pos - b.center));
    }
    Entry& e = cache[mesh.get()];
    e = {mesh, b};
    return e.bounds;
}

// A vertex between camera and screen: view-space position plus what it carries.
struct ViewVertex {
    Vec3 p;
    Vec2 uv;
    Color color;
};
// Blends in view space, before the perspective divide, where position, uv and colour all change
// linearly along an edge.
ViewVertex mix(const ViewVertex& a, const ViewVertex& b, float t) {
    return {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t, lerp(a.color, b.color, t)};
}

// Clips a convex polygon to z >= near. Returns the vertex count (0, or 3 to 4 for a triangle).
int clip_near(const ViewVertex* in, int n, float near_z, ViewVertex* out) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ViewVertex& a = in[i];
        const ViewVertex& b = in[(i + 1) % n];
        const bool ain = a.p.z >= near_z, bin = b.p.z >= near_z;
        if (ain) out[m++] = a;
        // The two depths lie on different sides of the plane here, so the divisor cannot be zero.
        if (ain != bin) out[m++] = mix(a, b, (near_z - a.p.z) / (b.p.z - a.p.z));
    }
    return m;
}

// Kept beside the batch only until sorting is done; the draw list receives the batch alone.
struct SortedBatch {
    int order;
    float depth;  // view z, larger is farther
    DrawBatch batch;
};

struct ScenePass {
    const CameraView& view;
    int width, height;
    Color ambient;
    std::vector<SortedBatch>& out;
    // Reused from mesh to mesh, so its storage is not allocated afresh for each one.
    std::vector<ViewVertex> verts;  // scratch
    struct Tri {
        float depth;
        std::uint32_t first;  // its first index
    };
    std::vector<Tri> tris;  // scratch

    // True only if all points lie beyond the same screen edge. A shape that passes a corner
    // diagonally may be kept although nothing of it shows, but one that touches the screen is not
    // dropped.
    bool outside_screen(const Vec2* s, int n) const {
        bool left = true, right = true, top = true, bottom = true;
        for (int i = 0; i < n; ++i) {
            left = left && s[i].x < 0;
            right = right && s[i].x > static_cast<float>(width);
            top = top && s[i].y < 0;
            bottom = bottom && s[i].y > static_cast<float>(height);
        }
        return left || right || top || bottom;
    }

    // Projects a convex polygon and splits it into a fan around its first vertex: four corners
    // give triangles 0, 1, 2 and 0, 2, 3. It takes at most four vertices, already clipped to the
    // near plane.
    void emit(DrawBatch& b, const ViewVertex* poly, int n) {
        Vec2 s[4];
        for (int i = 0; i < n; ++i) s[i] = view.project(poly[i].p);
        if (outside_screen(s, n)) return;
        for (int i = 1; i + 1 < n; ++i) {
            for (int k : {0, i, i + 1}) b.vertices.push_back({s[k], poly[k].uv, to_rgba8(poly[k].color)});
        }
    }

    // True when a sphere in view space lies wholly outside the view.
    bool sphere_outside(Vec3 c, float r) const {
        if (c.z + r < view.near_clip || c.z - r > view.far_clip) return true;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Outward normals of the four side planes, which pass through the eye. They are not unit
        // length, so the radius is scaled by the length instead. With focal 400 and 400 pixels to
        // the right edge the normal is (400, 0, -400); a centre at (3, 0, 2) gives 400, so radius
        // 0.5 (about 283) is outside and radius 1 (about 566) is kept.
        const Vec3 planes[4] = {{view.focal, 0, -(w - view.center.x)},
                                {-view.focal, 0, -view.center.x},
                                {0, view.focal, -view.center.y},
                                {0, -view.focal, -(h - view.center.y)}};
        for (const Vec3& n : planes)
            if (glm::dot(n, c) > r * glm::length(n)) return true;
        return false;
    }

    void mesh(const MeshRenderer& r) {
        const Mesh& mesh = *r.mesh;
        const Transform& t = r.game_object().transform();
        Mat4 model;
        if (r.billboard) {
            // Face (+Z) turned back at the camera and upright on screen, so a flat sprite
            // always shows its picture the right way round.
            const Vec3 s = t.lossy_scale();
            // Built from the camera's rotation, so the object's own rotation has no effect on a
            // billboard; its position and scale still count.
            const Quat facing = view.rotation * angle_axis(180.0f, kUp);
            model = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(facing) * glm::scale(Mat4(1), s);
        } else {
            model = t.local_to_world();
        }
        const Mat4 mv = view.world_to_view * model;
        const MeshBounds& bounds = mesh_bounds(r.mesh);
        // The longest axis is used so that uneven scaling does not shrink the sphere: axis scales
        // 1, 2 and 3 with radius 2 are tested as radius 6.
        const float scale = std::max({glm::length(Vec3(mv[0])), glm::length(Vec3(mv[1])), glm::length(Vec3(mv[2]))});
        if (sphere_outside(Vec3(mv * Vec4(bounds.center, 1)), bounds.radius * scale)) return;

        // Field by field into place: a whole vertex built aside and copied in stalled on
        // reading back what was just written.
        verts.resize(mesh.vertices.size());
        // The matrix columns written out: the same result as mv times (pos, 1), without the unused
        // fourth component.
        const Vec3 c0(mv[0]), c1(mv[1]), c2(mv[2]), c3(mv[3]);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vertex& v = mesh.vertices[i];
            ViewVertex& o = verts[i];
            o.p = c0 * v.pos.x + c1 * v.pos.y + c2 * v.pos.z + c3;
            o.uv = v.uv;
            o.color = v.color;
        }

        // With an empty list every submesh is drawn with the default material. A list that is too
        // short leaves the extra submeshes out, while a null entry falls back to the default.
        const auto& mats = r.shared_materials();
        const std::pair<std::uint32_t, std::uint32_t> whole{0u, static_cast<std::uint32_t>(mesh.indices.size())};
        const std::size_t sub_count = mesh.submeshes.empty() ? 1 : mesh.submeshes.size();
        static const Material kDefault;
        for (std::size_t si = 0; si < sub_count; ++si) {
            const Material* m = nullptr;
            if (si < mats.size()) m = mats[si].get();
            else if (!mats.empty()) continue;  // no material for this submesh: not drawn
            if (!m) m = &kDefault;
            // The scene's light dims every mesh alike: weather is one mood over the whole city.
            const Color tint = mul(m->color(), ambient);
            // Ambient alpha is part of this product, so a fully transparent ambient light hides
            // the meshes too.
            if (tint.a <= 0.0f) continue;
            const bool cull = !two_sided(*m);

            const auto [first, count] = mesh.submeshes.empty() ? whole : mesh.submeshes[si];
            // A range running past the index buffer is cut short, and a leftover of one or two
            // indices is ignored. With 10 indices, a range starting at 6 with count 6 ends at 10
            // and yields one triangle.
            const std::uint32_t end =
                std::min<std::uint32_t>(first + count, static_cast<std::uint32_t>(mesh.indices.size()));
            tris.clear();
            float zmin = 1e30f, zmax = -1e30f;
            const auto nverts = static_cast<std::uint32_t>(verts.size());
            for (std::uint32_t i = first; i + 3 <= end; i += 3) {
                const std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
                // A bad index drops its triangle instead of reading past the vertices.
                if (ia >= nverts || ib >= nverts || ic >= nverts) continue;
                const Vec3 a = verts[ia].p, b = verts[ib].p, c = verts[ic].p;
                // Triangles are dropped here only if all three corners are too near. One that
                // crosses the near plane is clipped further down, while one that crosses the far
                // plane is drawn whole.
                if (a.z < view.near_clip && b.z < view.near_clip && c.z < view.near_clip) continue;
                if (a.z > view.far_clip && b.z > view.far_clip && c.z > view.far_clip) continue;
                // Outward-wound faces seen from outside: the eye is on the side the winding faces.
                if (cull && glm::dot(glm::cross(b - a, c - a), a) >= 0.0f) continue;
                zmin = std::min({zmin, a.z, b.z, c.z});
                zmax = std::max({zmax, a.z, b.z, c.z});
                // Only the depth and first index are sorted, which is cheaper than moving whole
                // vertices.
                tris.push_back({(a.z + b.z + c.z) / 3.0f, i});
            }
            if (tris.empty()) continue;
            // Far to near inside the batch too, for shapes that can hide parts of themselves.
            std::sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) {
                // Equal depths fall back to index order, because std::sort promises no order for
                // ties and coplanar triangles could otherwise swap.
                return x.depth > y.depth || (x.depth == y.depth && x.first < y.first);
            });
            // The batch sorts by the middle of its visible depth range. Clamping to the near plane
            // stops parts behind the camera from pulling it forward: depths from -5 to 10 with
            // near 0.1 give 5.05, not 2.5.
            SortedBatch sb{
                r.sorting_order, (std::max(zmin, view.near_clip) + zmax) * 0.5f, {m->texture, {}, DrawLayer::Scene}};
            sb.batch.vertices.reserve(tris.size() * 3);
            for (const Tri& tri : tris) {
                ViewVertex v[3];
                for (std::uint32_t k = 0; k < 3; ++k) {
                    v[k] = verts[mesh.indices[tri.first + k]];
                    // The tint goes on a copy, since `verts` is shared by all submeshes and the
                    // next one may have another material.
                    v[k].color = mul(v[k].color, tint);
                }
                // Nearly every triangle lies wholly in front of the near plane: clipping would
                // copy it out unchanged.
                if (v[0].p.z >= view.near_clip && v[1].p.z >= view.near_clip && v[2].p.z >= view.near_clip) {
                    emit(sb.batch, v, 3);
                    continue;
                }
                // Cutting a triangle with one plane adds at most one corner, so four places are
                // enough.
                ViewVertex poly[4];
                const int n = clip_near(v, 3, view.near_clip, poly);
                if (n >= 3) emit(sb.batch, poly, n);
            }
            // Triangles can still all fall off screen after projection, which leaves nothing to
            // sort or draw.
            if (!sb.batch.vertices.empty()) out.push_back(std::move(sb));
        }
    }

    // Draws each segment as its own flat quad in screen space. Width and colour come from the
    // fraction of the strip's length reached at each end, so neighbouring segments agree at the
    // point they share.
    void line(const LineRenderer& r) {
        if (r.positions.size() < 2) return;
        const Transform& t = r.game_object().transform();
        const Mat4 to_world = r.use_world_space ? Mat4(1) : t.local_to_world();
        const auto& mats = r.shared_materials();
        const Material* m = mats.empty() ? nullptr : mats[0].get();
        // Strings keep their own colours whatever the light, so they stay readable at night.
        const Color tint = m ? m->color() : Color{};

        // Colour and width follow the length along the strip.
        std::vector<Vec3> pts;
        pts.reserve(r.positions.size());
        float total = 0;
        for (std::size_t i = 0; i < r.positions.size(); ++i) {
            pts.push_back(view.to_view(Vec3(to_world * Vec4(r.positions[i], 1))));
            // Lengths use the positions as given, before any transform; only their ratio to the
            // total matters.
            if (i > 0) total += glm::length(r.positions[i] - r.positions[i - 1]);
        }
        // The depth is a placeholder until the visible range is known after the loop.
        SortedBatch sb{r.sorting_order, 0, {m ? m->texture : nullptr, {}, DrawLayer::Scene}};
        float run = 0, zmin = 1e30f, zmax = -1e30f;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const float seg = glm::length(r.positions[i + 1] - r.positions[i]);
            // Segments of length 3 and 1 cover 0 to 0.75 and 0.75 to 1. If all points coincide the
            // total is zero, and the fallback avoids dividing by it.
            const float f0 = total > 0 ? run / total : 0.0f;
            const float f1 = total > 0 ? (run + seg) / total : 1.0f;
            // Advanced before any `continue`, so a segment that is not drawn still counts and the
            // later ones keep their colour and width.
            run += seg;
            Vec3 a = pts[i], b = pts[i + 1];
            float fa = f0, fb = f1;
            if (a.z < view.near_clip && b.z < view.near_clip) continue;
            if (a.z < view.near_clip || b.z < view.near_clip) {
                // Just one end is too near here, so the depths differ and the division is valid.
                // With near 0.1 and depths -0.9 and 1.1, k is 0.5; the length fraction is cut at
                // the same place so colour and width stay where they belong.
                const float k = (view.near_clip - a.z) / (b.z - a.z);
                const Vec3 c = a + (b - a) * k;
                const float fc = fa + (fb - fa) * k;
                if (a.z < view.near_clip) a = c, fa = fc;
                else b = c, fb = fc;
            }
            zmin = std::min({zmin, a.z, b.z});
            zmax = std::max({zmax, a.z, b.z});
            const Vec2 sa = view.project(a), sb2 = view.project(b);
            const Vec2 d = sb2 - sa;
            const float len = glm::length(d);
            // A segment seen end-on projects to almost a point and has no usable direction; going
            // on would divide by nearly zero.
            if (len < 1e-4f) continue;
            const Vec2 n = Vec2(-d.y, d.x) / len;
            auto px_width = [&](float f, float z) {
                const float w = r.start_width + (r.end_width - r.start_width) * f;
                // The upper limit grows with output height, doubling at 1440 rows. It is held at
                // or above the minimum because std::clamp needs its bounds in order.
                const float widest = std::max(kMinLineWidthPx, kMaxLineWidthPx * static_cast<float>(height) / 720.0f);
                // Width shrinks with distance: 0.1 units at focal 600 and depth 30 is 2 pixels
                // before the limits. The result is halved because it is applied to both sides of
                // the line.
                return std::clamp(w * view.focal / z, kMinLineWidthPx, widest) * 0.5f;
            };
            const float ha = px_width(fa, a.z), hb = px_width(fb, b.z);
            const Rgba8 ca = to_rgba8(mul(lerp(r.start_color, r.end_color, fa), tint));
            const Rgba8 cb = to_rgba8(mul(lerp(r.start_color, r.end_color, fb), tint));
            const Vec2 q[4] = {sa + n * ha, sa - n * ha, sb2 - n * hb, sb2 + n * hb};
            // Tested after widening, so a segment whose middle line is just off screen still shows
            // its visible edge.
            if (outside_screen(q, 4)) continue;
            const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const Rgba8 col[4] = {ca, ca, cb, cb};
            for (int k : {0, 1, 2, 0, 2, 3}) sb.batch.vertices.push_back({q[k], uv[k], col[k]});
        }
        if (sb.batch.vertices.empty()) return;
        sb.depth = (zmin + zmax) * 0.5f;
        out.push_back(std::move(sb));
    }
};

// ---------------------------------------------------------------- UI

struct UiPass {
    DrawList& list;
    // Kept apart for the two axes, so UI stretches when the output's proportions differ from the
    // canvas's.
    float sx, sy;  // output pixels per canvas unit

    Vec2 to_out(Vec2 canvas) const { return {canvas.x * sx, canvas.y * sy}; }

    // Counter-clockwise on screen by `deg` about `pivot`, in canvas units (y down).
    static Vec2 rotate_ccw(Vec2 p, Vec2 pivot, float deg) {
        // Skips the arithmetic so unrotated widgets keep their exact coordinates.
        if (deg == 0.0f) return p;
        const float a = deg_to_rad(deg);
        const float c = std::cos(a), s = std::sin(a);
        const Vec2 d = p - pivot;
        // The signs suit y pointing down: turning (1, 0) by 90 degrees about the origin gives (0,
        // -1), which is up on screen.
        return {pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c};
    }

    void quad(const TexturePtr& tex, Rect r, Vec2 uv0, Vec2 uv1, Rgba8 col, Vec2 pivot, float rot) {
        // One batch per widget keeps the drawing order equal to the order of the calls. Corners
        // are rotated in canvas units before scaling.
        DrawBatch& b = list.add_batch(tex, DrawLayer::Ui);
        const Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        const Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
        for (int k : {0, 1, 2, 0, 2, 3}) b.vertices.push_back({to_out(rotate_ccw(p[k], pivot, rot)), uv[k], col});
    }

    // A pie from 12 o'clock clockwise, `fill` of the way round, cut to the rect.
    void radial(const TexturePtr& tex, Rect r, float fill, Rgba8 col, Vec2 pivot, float rot) {
        const Vec2 c = r.center();
        const float hw = r.w * 0.5f, hh = r.h * 0.5f;
        if (hw <= 0 || hh <= 0) return;
        // Finds where a ray from the centre leaves the rect: 0 degrees points up and 90 right. The
        // nearer of the two side distances wins, and a ray parallel to a side gets a huge distance
        // so that side is ignored.
        auto edge = [&](float deg) {
            const float a = deg_to_rad(deg);
            const Vec2 d{std::sin(a), -std::cos(a)};
            const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
            const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
            return c + d * std::min(tx, ty);
        };
        const float end = fill * 360.0f;
        const float corner = rad_to_deg(std::atan2(hw, hh));
        std::vector<float> angles{0.0f};
        // The rect's corners must be fan points, or a triangle would cut straight across them. For
        // a 40 by 20 rect the first corner is at about 63.4 degrees, so a quarter fill uses 0,
        // 63.4 and 90 and makes two triangles. The four angles already rise, so no sorting is
        // needed.
        for (float a : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner})
            if (a < end) angles.push_back(a);
        angles.push_back(end);
        DrawBatch& b = list.add_batch(tex, DrawLayer::Ui);
        // Taken from the unrotated point, so the picture stays still in its rect while the pie
        // grows over it.
        auto uv_of = [&](Vec2 p) { return Vec2((p.x - r.x) / r.w, (p.y - r.y) / r.h); };
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vec2 p1 = edge(angles[i]), p2 = edge(angles[i + 1]);
            for (Vec2 p : {c, p1, p2}) b.vertices.push_back({to_out(rotate_ccw(p, pivot, rot)), uv_of(p), col});
        }
    }

    void image(const UiImage& img, const RectTransform& rt) {
        if (img.color.a <= 0.0f) return;
        const Rect r = rt.rect();
        const Vec2 pivot = rt.pivot_point();
        const float rot = rt.rotation_z();
        const Rgba8 col = to_rgba8(img.color);
        const float fill = std::clamp(img.fill_amount, 0.0f, 1.0f);
        switch (img.fill_method) {
            case FillMethod::None: quad(img.texture, r, {0, 0}, {1, 1}, col, pivot, rot); break;
            case FillMethod::Horizontal:
                // Rect and uv are cut together, so the picture is revealed and not squeezed: fill
                // 0.25 on a width of 200 draws 50 units with u from 0 to 0.25. The pivot remains
                // that of the full rect.
                if (fill > 0) quad(img.texture, {r.x, r.y, r.w * fill, r.h}, {0, 0}, {fill, 1}, col, pivot, rot);
                break;
            case FillMethod::Vertical:  // fills from the bottom up
                if (fill > 0)
                    quad(img.texture, {r.x, r.y + r.h * (1 - fill), r.w, r.h * fill}, {0, 1 - fill}, {1, 1}, col, pivot,
                         rot);
                break;
            case FillMethod::Radial:
                if (fill > 0) radial(img.texture, r, fill, col, pivot, rot);
                break;
        }
    }

    void raw_image(const RawImage& img, const RectTransform& rt) {
        if (img.color.a <= 0.0f) return;
        // x and y are the start corner and z and w the size, so (0.5, 0, 0.5, 1) shows the right
        // half.
        const Vec4 u = img.uv_rect;
        quad(img.texture, rt.rect(), {u.x, u.y}, {u.x + u.z, u.y + u.w}, to_rgba8(img.color), rt.pivot_point(),
             rt.rotation_z());
    }

    void text(const Text& t, const RectTransform& rt) {
        if (t.text.empty() || t.color.a <= 0.0f) return;
        float scale = 1;  // the object's own and its parents' scale grow the letters too
        // Only the y scale is followed, up through all parents. A zero or negative product draws
        // no text.
        for (const GameObject* g = &t.game_object(); g; g = g->parent()) scale *= g->transform().local_scale().y;
        if (scale <= 0) return;
        const Rect r = rt.rect();
        DrawText& d = list.add_text();
        // Each span keeps its own size from the markup: size 24 at scale 0.5 with sy 1.5 becomes
        // 18 output pixels.
        for (const TextSpan& s : parse_rich_text(t.text, t.font_size))
            d.spans.push_back({s.text, static_cast<float>(s.size) * scale * sy});
        d.rect = {r.x * sx, r.y * sy, r.w * sx, r.h * sy};
        d.pivot = to_out(rt.pivot_point());
        // The rect above is left unrotated; the angle and pivot travel with it for the backend to
        // apply.
        d.rotation = rt.rotation_z();
        d.align = t.align;
        d.color = to_rgba8(t.color);
        d.bold = t.bold;
        d.shadow = t.shadow;
    }

    void particles(const ParticleBurst& pb) {
        if (pb.particles().empty()) return;
        // All particles of a burst share one untextured batch, so their uv values carry no
        // meaning.
        DrawBatch& b = list.add_batch(nullptr, DrawLayer::Ui);
        for (const auto& p : pb.particles()) {
            if (p.color.a <= 0.0f) continue;
            const float h = p.size * 0.5f;
            const Rgba8 col = to_rgba8(p.color);
            const Vec2 q[4] = {to_out(p.pos + Vec2(-h, -h)), to_out(p.pos + Vec2(h, -h)), to_out(p.pos + Vec2(h, h)),
                               to_out(p.pos + Vec2(-h, h))};
            for (int k : {0, 1, 2, 0, 2, 3}) b.vertices.push_back({q[k], {0, 0}, col});
        }
    }

    // Draws an object's own components first and its children after, so children appear on top. An
    // inactive object takes its whole subtree with it.
    void object(const GameObject& go, bool canvas_root) {
        if (!go.active_in_hierarchy()) return;
        // A nested canvas is skipped with its children, because build_draw_list starts it
        // separately at its own sort order. The flag keeps the starting canvas from skipping
        // itself.
        if (!canvas_root && go.get_component<Canvas>()) return;  // drawn in its own turn
        const auto* rt = go.get_component<RectTransform>();
        for (const auto& c : go.components()) {
            const Component* comp = c.get();
            // Tested before the RectTransform is required: particles carry their own canvas
            // positions and need none.
            if (const auto* pb = dynamic_cast<const ParticleBurst*>(comp)) {
                if (pb->is_active_and_enabled()) particles(*pb);
                continue;
            }
            const auto* g = dynamic_cast<const Graphic*>(comp);
            if (!g || !rt || !g->is_active_and_enabled()) continue;
            if (const auto* img = dynamic_cast<const UiImage*>(g)) image(*img, *rt);
            else if (const auto* raw = dynamic_cast<const RawImage*>(g)) raw_image(*raw, *rt);
            else if (const auto* txt = dynamic_cast<const Text*>(g)) text(*txt, *rt);
        }
        for (const Transform* ch : go.transform().children()) object(ch->game_object(), false);
    }
};

}  // namespace

// Fits the canvas inside the output at its own proportions and centres it. An output twice the
// canvas's width and three times its height gets scale 2, with a bar of half a canvas height above
// and below.
CanvasFit fit_canvas(int output_width, int output_height) {
    CanvasFit f;
    if (output_width <= 0 || output_height <= 0) return f;
    const float s =
        std::min(static_cast<float>(output_width) / kCanvasWidth, static_cast<float>(output_height) / kCanvasHeight);
    f.scale = s;
    // Rounding could give 0 on a tiny output or a size just above it, hence the limits.
    f.width = std::clamp(static_cast<int>(std::lround(kCanvasWidth * s)), 1, output_width);
    f.height = std::clamp(static_cast<int>(std::lround(kCanvasHeight * s)), 1, output_height);
    f.x = (output_width - f.width) / 2;
    f.y = (output_height - f.height) / 2;
    return f;
}

// The reverse of fit_canvas for a point. Points in the bars come out below zero or beyond the
// canvas size, and an empty fit gives (0, 0).
Vec2 output_to_canvas(const CanvasFit& fit, Vec2 p) {
    if (fit.width <= 0 || fit.height <= 0) return {0, 0};
    return {(p.x - static_cast<float>(fit.x)) * kCanvasWidth / static_cast<float>(fit.width),
            (p.y - static_cast<float>(fit.y)) * kCanvasHeight / static_cast<float>(fit.height)};
}

std::optional<CameraView> main_camera_view(World& world, int width, int height) {
    Camera* cam = Camera::main(world);
    if (!cam || width <= 0 || height <= 0) return std::nullopt;
    const Transform& t = cam->game_object().transform();
    CameraView v;
    v.rotation = t.rotation();
    // The inverse of the camera's placement: move its position to the origin, then undo its
    // rotation, for which the conjugate of a unit quaternion is enough. The camera's scale is left
    // out.
    v.world_to_view = glm::mat4_cast(glm::conjugate(v.rotation)) * glm::translate(Mat4(1), -t.position());
    // The limits keep the tangent below positive and finite.
    const float fov = std::clamp(cam->field_of_view, 1.0f, 179.0f);
    // Pixels per unit of sideways offset at depth 1: height 720 and 90 degrees give 360. The width
    // plays no part, so a wider output shows more at the sides.
    v.focal = static_cast<float>(height) * 0.5f / std::tan(deg_to_rad(fov) * 0.5f);
    v.center = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // A positive near distance keeps later divisions by depth away from zero, and far is held at
    // or beyond near.
    v.near_clip = std::max(1e-4f, cam->near_clip);
    v.far_clip = std::max(v.near_clip, cam->far_clip);
    return v;
}

std::optional<Vec2> world_to_screen(World& world, Vec3 p, int width, int height) {
    const auto v = main_camera_view(world, width, height);
    if (!v) return std::nullopt;
    const Vec3 q = v->to_view(p);
    // Points nearer than the near plane or behind the camera have no screen position. Nothing else
    // is tested, so the result may lie outside the output.
    if (q.z < v->near_clip) return std::nullopt;
    return v->project(q);
}

DrawList build_draw_list(World& world, int width, int height) {
    DrawList out;
    build_draw_list(world, width, height, out);
    return out;
}

// Without a usable camera the scene is left out, but sky and UI are still built.
void build_draw_list(World& world, int width, int height, DrawList& out) {
    out.reset(width, height);
    if (width <= 0 || height <= 0) return;
    const auto view = main_camera_view(world, width, height);
    const RenderSettings& rs = world.render_settings();
    if (view) out.clear = to_rgba8(Camera::main(world)->background);
    out.clear.a = 255;

    // Sky: the backdrop stretched over the whole output.
    if (rs.skybox && rs.skybox->texture) {
        // A sky material without this colour gives white, which leaves the picture unchanged.
        const Rgba8 col = to_rgba8(rs.skybox->get_color("_Tint"));
        DrawBatch& b = out.add_batch(rs.skybox->texture, DrawLayer::Sky);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const DrawVertex q[4] = {
            {{0, 0}, {0, 0}, col}, {{w, 0}, {1, 0}, col}, {{w, h}, {1, 1}, col}, {{0, h}, {0, 1}, col}};
        for (int k : {0, 1, 2, 0, 2, 3}) b.vertices.push_back(q[k]);
    }

    // Scene: renderer batches far to near.
    if (view) {
        std::vector<SortedBatch> sorted;
        ScenePass pass{*view, width, height, rs.ambient_light, sorted, {}, {}};
        // A copy, so the loop does not depend on the registry's list staying unchanged.
        const std::vector<Renderer*> renderers = world.render_registry().renderers;
        for (Renderer* r : renderers) {
            if (!r->is_alive() || !r->enabled() || !r->game_object().active_in_hierarchy()) continue;
            if (const auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
                if (mr->mesh) pass.mesh(*mr);
            } else if (const auto* lr = dynamic_cast<const LineRenderer*>(r)) {
                pass.line(*lr);
            }
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const SortedBatch& a, const SortedBatch& b) {
            // Sorting order comes before distance: order 1 at depth 100 is drawn after order 0 at
            // depth 5. Full ties keep registration order because the sort is stable.
            if (a.order != b.order) return a.order < b.order;
            return a.depth > b.depth;
        });
        for (SortedBatch& sb : sorted) {
            // The command must be added before the batch, while the size is still the index the
            // batch will get.
            out.commands.push_back({DrawCommand::Kind::Triangles, static_cast<std::uint32_t>(out.batches.size())});
            out.batches.push_back(std::move(sb.batch));
        }
    }

    // UI: canvases by sort order, widgets depth-first.
    std::vector<Canvas*> canvases = world.ui().canvases();
    // Sorts a local copy; canvases with equal order keep their place in the UI's own list.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    UiPass ui{out, static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight};
    for (Canvas* c : canvases) {
        if (!c->is_alive() || !c->enabled()) continue;
        ui.object(c->game_object(), true);
    }

    // Pictures made on first use are painted when a frame first shows them.
    std::vector<Texture*> unpainted;
    // Runs after every batch exists, so sky, scene and UI are covered, and textures of culled
    // objects stay unpainted. The raw pointers hold because the batches own the textures; one used
    // by several batches is listed several times.
    for (const DrawBatch& b : out.batches)
        if (b.texture && !b.texture->ready()) unpainted.push_back(b.texture.get());
    paint_pending(unpainted);
}

}  // namespace engine
