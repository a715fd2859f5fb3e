#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// The world's physics: bodies move and triggers report in phase 3 of a frame.
struct PhysicsSlot final : Subsystem {
    Physics physics;
    void frame(FramePhase phase, World&, double dt) override {
        if (phase == FramePhase::Physics) physics.step(static_cast<float>(dt));
    }
};
}  // namespace

Physics& World::physics() { return subsystem<PhysicsSlot>(SubsystemSlot::Physics).physics; }

void Collider::attached() { world().physics().add(this); }
void Collider::detached() { world().physics().remove(this); }
void Rigidbody::attached() { world().physics().add(this); }
void Rigidbody::detached() { world().physics().remove(this); }

void Physics::add(Collider* c) {
    c->id_ = next_id_++;
    colliders_.push_back({c, dynamic_cast<const BoxCollider*>(c)});
}
void Physics::remove(Collider* c) {
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [c](const Member& m) { return m.c == c; }),
                     colliders_.end());
}
void Physics::add(Rigidbody* b) { bodies_.push_back(b); }
void Physics::remove(Rigidbody* b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end()); }

WorldBox world_box(const BoxCollider& box) {
    const Transform& t = box.transform();
    const Vec3 scale = t.lossy_scale();
    const Quat rot = t.rotation();
    WorldBox w;
    w.center = t.transform_point(box.center);
    // The box's axes are the columns of its turn as a matrix: one conversion for all three.
    const glm::mat3 m = glm::mat3_cast(rot);
    w.axis[0] = m[0];
    w.axis[1] = m[1];
    w.axis[2] = m[2];
    w.half = glm::abs(box.size * scale) * 0.5f;
    if (box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0) w.half = Vec3(0);
    return w;
}

namespace {
// A box's long axis as a segment (centre plus or minus `half_axis`) and the radius that holds its
// cross-section.
struct Capsule {
    Vec3 center, half_axis;
    float radius, reach;  // reach: the half-length and the radius, for the margin below
};

Capsule capsule_of(const WorldBox& b) {
    const int k = b.half.x >= b.half.y && b.half.x >= b.half.z ? 0 : b.half.y >= b.half.z ? 1 : 2;
    const float r1 = b.half[(k + 1) % 3], r2 = b.half[(k + 2) % 3];
    const float radius = std::sqrt(r1 * r1 + r2 * r2);
    return {b.center, b.axis[k] * b.half[k], radius, b.half[k] + radius};
}

// Squared distance between segments c1 +- h1 and c2 +- h2 (closest points, clamped).
float segment_distance2(Vec3 c1, Vec3 h1, Vec3 c2, Vec3 h2) {
    const Vec3 p1 = c1 - h1, p2 = c2 - h2;
    const Vec3 d1 = h1 * 2.0f, d2 = h2 * 2.0f, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float tiny = 1e-12f;
    float s = 0, t = 0;
    if (a <= tiny && e <= tiny) {
        // both points
    } else if (a <= tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > tiny * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(gap, gap);
}

bool capsules_apart(const Capsule& a, const Capsule& b) {
    // The separating-axis test below counts a touch within a hair's breadth (its epsilon) as an
    // overlap; the margin keeps this early out from ever disagreeing with it.
    const float margin = 1e-4f * (a.reach + b.reach);
    const float apart = a.radius + b.radius + margin;
    return segment_distance2(a.center, a.half_axis, b.center, b.half_axis) > apart * apart;
}
bool boxes_overlap(const WorldBox& a, const Capsule& ca, const WorldBox& b, const Capsule& cb);
}  // namespace

bool boxes_overlap(const WorldBox& a, const WorldBox& b) { return boxes_overlap(a, capsule_of(a), b, capsule_of(b)); }

namespace {
bool boxes_overlap(const WorldBox& a, const Capsule& ca, const WorldBox& b, const Capsule& cb) {
    if (a.half.x <= 0 || a.half.y <= 0 || a.half.z <= 0) return false;
    if (b.half.x <= 0 || b.half.y <= 0 || b.half.z <= 0) return false;
    // Cheap sphere rejection before the separating-axis test.
    const Vec3 d = b.center - a.center;
    const float ra_max = glm::length(a.half), rb_max = glm::length(b.half);
    if (glm::dot(d, d) > (ra_max + rb_max) * (ra_max + rb_max)) return false;
    // Strings are long thin boxes whose world bounds overlap often: the capsule round each box's
    // long axis holds the box, so capsules apart means boxes apart, for far less work.
    if (capsules_apart(ca, cb)) return false;

    float R[3][3], AbsR[3][3];
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + eps;
        }
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const float ae[3] = {a.half.x, a.half.y, a.half.z};
    const float be[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        const float ra = ae[i];
        const float rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ae[0] * AbsR[0][j] + ae[1] * AbsR[1][j] + ae[2] * AbsR[2][j];
        const float rb = be[j];
        const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tj) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
            const float rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
            const float tv = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tv) > ra + rb) return false;
        }
    }
    return true;
}

std::uint64_t pair_key(std::uint64_t a, std::uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) ^ (b & 0xffffffffu);
}

bool takes_part(const Collider* c) {
    return c->is_alive() && c->enabled() && c->game_object().live() && c->game_object().active_in_hierarchy();
}

void report(GameObject& to, Collider& other) {
    for (std::size_t i = 0; i < to.components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(to.components()[i].get());
        if (b && b->is_active_and_enabled()) b->on_trigger_enter(other);
    }
}
}  // namespace

static_assert(Physics::kLayerCount == GameObject::kLayerCount);

bool Physics::set_layers_meet(int a, int b, bool meet) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    const auto set = [meet](std::uint32_t& row, int bit) {
        if (meet) row |= std::uint32_t{1} << bit;
        else row &= ~(std::uint32_t{1} << bit);
    };
    set(meets_[static_cast<std::size_t>(a)], b);
    set(meets_[static_cast<std::size_t>(b)], a);
    return true;
}

bool Physics::layers_meet(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (meets_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

const Physics::Entry* Physics::entry_of(Member& m) {
    const BoxCollider& b = *m.box;
    const Transform& t = b.transform();
    if (m.has_kept && m.pose_version == t.pose_version() && same_bits(m.center, b.center) && same_bits(m.size, b.size))
        return &m.kept;
    Entry& e = m.kept;
    e = {m.c, world_box(b), {}, {}, {}, 0, 0, 0};
    m.has_kept = true;
    m.pose_version = t.pose_version();
    m.center = b.center;
    m.size = b.size;
    if (e.box.half.x <= 0) return &e;
    const Capsule cap = capsule_of(e.box);
    e.long_half = cap.half_axis;
    e.radius = cap.radius;
    e.reach = cap.reach;
    // World-axis bounds for a quick reject.
    Vec3 ext(0);
    for (int k = 0; k < 3; ++k) ext += glm::abs(e.box.axis[k] * e.box.half[k]);
    e.lo = e.box.center - ext;
    e.hi = e.box.center + ext;
    return &e;
}

// One candidate pair, places i < j in live_ (the collider list's order).
void Physics::pair_up(std::size_t i, std::size_t j) {
    const Entry& a = live_[i];
    const Entry& b = live_[j];
    if (!a.c->is_trigger && !b.c->is_trigger) return;
    if (a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y || a.hi.z < b.lo.z || b.hi.z < a.lo.z)
        return;
    if (!boxes_overlap(a.box, {a.box.center, a.long_half, a.radius, a.reach}, b.box,
                       {b.box.center, b.long_half, b.radius, b.reach}))
        return;
    const std::uint64_t key = pair_key(a.c->collider_id(), b.c->collider_id());
    now_.push_back(key);
    if (!std::binary_search(touching_.begin(), touching_.end(), key)) enters_.push_back({i, j, a.c, b.c});
}

// Every pair of one layer whose extents meet on the sweep axis.
void Physics::sweep_within(std::size_t begin, std::size_t end) {
    for (std::size_t oi = begin; oi < end; ++oi) {
        const std::size_t first = order_[oi];
        const float hi = live_[first].hi[axis_];
        for (std::size_t oj = oi + 1; oj < end && live_[order_[oj]].lo[axis_] <= hi; ++oj)
            pair_up(std::min(first, order_[oj]), std::max(first, order_[oj]));
    }
}

// Every pair with one side in each of two layers whose extents meet: both lists are sorted, so
// whichever side starts next is paired with the other side's boxes that start before it ends.
void Physics::sweep_between(std::size_t a_begin, std::size_t a_end, std::size_t b_begin, std::size_t b_end) {
    std::size_t ia = a_begin, ib = b_begin;
    const auto lo = [&](std::size_t o) { return live_[order_[o]].lo[axis_]; };
    const auto scan = [&](std::size_t first, std::size_t from, std::size_t end) {
        const float hi = live_[first].hi[axis_];
        for (std::size_t o = from; o < end && lo(o) <= hi; ++o)
            pair_up(std::min(first, order_[o]), std::max(first, order_[o]));
    };
    while (ia < a_end && ib < b_end) {
        if (lo(ia) < lo(ib)) scan(order_[ia++], ib, b_end);
        else scan(order_[ib++], ia, a_end);
    }
}

void Physics::step(float dt) {
    for (Rigidbody* b : bodies_) {
        if (!b->enabled() || b->is_kinematic || !b->game_object().active_in_hierarchy()) continue;
        if (b->use_gravity) b->velocity.y += kGravity * dt;
        if (b->drag > 0) b->velocity *= std::max(0.0f, 1.0f - b->drag * dt);
        b->transform().translate_world(b->velocity * dt);
    }

    live_.clear();
    for (Member& m : colliders_) {
        if (!m.box || !takes_part(m.c)) continue;
        const Entry* kept = entry_of(m);
        if (kept->box.half.x <= 0) continue;  // size zero overlaps nothing
        live_.push_back(*kept);
        live_.back().layer = m.c->game_object().layer();
    }

    // Sort and sweep along the axis the boxes spread most on: only boxes whose extents meet on
    // it are paired, so the cost follows the colliders and their contacts, not their square.
    Vec3 mean(0), spread(0);
    for (const Entry& e : live_) mean += e.box.center;
    if (!live_.empty()) mean /= static_cast<float>(live_.size());
    for (const Entry& e : live_) spread += (e.box.center - mean) * (e.box.center - mean);
    axis_ = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
    // Grouped by layer, so that only layers that meet are swept against each other. Last step's
    // order is nearly right when the same boxes take part: insertion sort fixes it in about one
    // pass.
    if (order_.size() != live_.size()) {
        order_.resize(live_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    }
    const auto before = [&](std::size_t a, std::size_t b) {
        const Entry &x = live_[a], &y = live_[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        return x.lo[axis_] < y.lo[axis_] || (x.lo[axis_] == y.lo[axis_] && a < b);
    };
    for (std::size_t i = 1; i < order_.size(); ++i) {
        const std::size_t v = order_[i];
        std::size_t j = i;
        for (; j > 0 && before(v, order_[j - 1]); --j) order_[j] = order_[j - 1];
        order_[j] = v;
    }
    spans_.clear();
    for (std::size_t o = 0; o < order_.size(); ++o) {
        const int layer = live_[order_[o]].layer;
        if (spans_.empty() || spans_.back().layer != layer) spans_.push_back({layer, o, o});
        spans_.back().end = o + 1;
    }

    now_.clear();
    enters_.clear();
    for (std::size_t s = 0; s < spans_.size(); ++s) {
        const Span& a = spans_[s];
        if (layers_meet(a.layer, a.layer)) sweep_within(a.begin, a.end);
        for (std::size_t t = s + 1; t < spans_.size(); ++t) {
            const Span& b = spans_[t];
            if (layers_meet(a.layer, b.layer)) sweep_between(a.begin, a.end, b.begin, b.end);
        }
    }
    // Reported in collider order, as a test of every pair would find them.
    std::sort(enters_.begin(), enters_.end(),
              [](const Enter& x, const Enter& y) { return x.i < y.i || (x.i == y.i && x.j < y.j); });
    std::sort(now_.begin(), now_.end());
    touching_.swap(now_);

    // Handlers may destroy or spawn, even step a world: this step's list is taken out first. They
    // see each pair once, both sides.
    std::vector<Enter> enters;
    enters.swap(enters_);
    for (Enter& e : enters) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        report(a->game_object(), *b);
        if (e.a.get() && e.b.get()) report(b->game_object(), *a);
    }
    enters.clear();
    if (enters_.empty()) enters.swap(enters_);  // keep the capacity for the next step
}

}  // namespace engine
