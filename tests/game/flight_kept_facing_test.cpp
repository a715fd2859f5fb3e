// A facing kept from the last frame is the one the rule would have made: a kite or anchor that
// is turned again only when its turn, its direction or what it hangs from changed ends up, to
// the last bit, where turning it every frame would have put it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "game/flight/flight_rules.h"
#include "game/flight/look_kite.h"

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

// A kite hung from a turned root, a second root to move it to, and something to face.
struct Rig {
    GameObject* root;
    GameObject* other_root;
    GameObject* kite;
    GameObject* target;
    Rig(engine::World& w) {
        root = w.create("root");
        other_root = w.create("other root");
        kite = w.create("kite", root);
        target = w.create("target");
        root->transform().set_position({1, 2, 3});
        root->transform().set_rotation(engine::euler(0, 40, 0));
        other_root->transform().set_rotation(engine::euler(10, -70, 5));
        kite->transform().set_local_position({0, 0, 0});
        kite->transform().set_local_rotation(engine::euler(-20, 15, 25));
        target->transform().set_position({4, -6, 30});
    }
};

struct Change {
    const char* what;
    std::function<void(Rig&)> apply;
};

// Each change, then frames with nothing changing, in one run: what was kept before a change
// must not leak past it.
std::vector<Change> changes() {
    return {
        {"nothing", [](Rig&) {}},
        {"the target moves",
         [](Rig& r) {
             r.target->transform().translate_world({0.5f, 0.25f, -1});
         }},
        {"the target moves by the last bit",
         [](Rig& r) {
             Vec3 p = r.target->transform().position();
             p.x = std::nextafter(p.x, 1e9f);
             r.target->transform().set_position(p);
         }},
        {"the kite moves",
         [](Rig& r) {
             r.kite->transform().translate({0, 0.3f, 0.2f});
         }},
        {"the kite is rolled", [](Rig& r) { flight_rules::set_roll(r.kite->transform(), 30.0f); }},
        {"the kite is turned outright", [](Rig& r) { r.kite->transform().set_local_rotation(engine::euler(5, 5, 5)); }},
        {"the root turns about the kite", [](Rig& r) { r.root->transform().set_rotation(engine::euler(0, 41, 0)); }},
        {"the root turns by the last bit, the kite's world turn staying",
         [](Rig& r) {
             // Found by trying each part of the root's turn a bit either way: the kite's own
             // turn reads the same, to the last bit, under a turn above that is not.
             Transform& root = r.root->transform();
             const Quat was = root.local_rotation();
             const Quat kite_was = r.kite->transform().rotation();
             for (int part = 0; part < 4; ++part)
                 for (float way : {2.0f, -2.0f}) {
                     Quat q = was;
                     q[part] = std::nextafter(q[part], way);
                     root.set_local_rotation(q);
                     if (!engine::same_bits(root.local_rotation(), was) &&
                         engine::same_bits(r.kite->transform().rotation(), kite_was)) {
                         return;
                     }
                 }
         }},
        {"the root moves",
         [](Rig& r) {
             r.root->transform().translate_world({0, 1, 0});
         }},
        {"the kite changes root, keeping its pose",
         [](Rig& r) { r.kite->transform().set_parent(&r.other_root->transform()); }},
        {"the kite leaves its root", [](Rig& r) { r.kite->transform().set_parent(nullptr); }},
        {"the target comes to the kite's x from the other side of zero",
         [](Rig& r) {
             Vec3 p = r.target->transform().position();
             p.x = -0.0f;
             r.target->transform().set_position(p);
             Vec3 k = r.kite->transform().position();
             k.x = 0.0f;
             r.kite->transform().set_position(k);
         }},
    };
}

// Runs the changes on two rigs: one turned through what is kept, one by the rule every frame.
template <class Kept, class Rule>
void expect_same_turns(Kept turn_kept, Rule turn_always) {
    engine::World w;
    Rig a(w), b(w);
    auto* look_a = a.kite->add_component<Look_Kite>();
    look_a->Look_Obj = a.target;
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.what);
        c.apply(a);
        c.apply(b);
        for (int frame = 0; frame < 3; ++frame) {
            turn_kept(a);
            turn_always(b);
            const Quat ka = a.kite->transform().local_rotation(), kb = b.kite->transform().local_rotation();
            ASSERT_TRUE(engine::same_bits(ka, kb))
                << "frame " << frame << ": " << ka.w << " " << ka.x << " " << ka.y << " " << ka.z << " against " << kb.w
                << " " << kb.x << " " << kb.y << " " << kb.z;
        }
    }
}

}  // namespace

TEST(KeptFacing, AKiteFacingItsTargetTurnsAsTheRuleDoesEveryFrame) {
    flight_rules::KeptFacing kept;
    expect_same_turns(
        [&](Rig& r) { flight_rules::face_keeping_roll(r.kite->transform(), r.target->transform(), kept); },
        [](Rig& r) {
            Transform& t = r.kite->transform();
            t.set_rotation(engine::facing_keeping_roll(t.rotation(), r.target->transform().position() - t.position()));
        });
}

TEST(KeptFacing, AnAnchorLookingAtItsKiteTurnsAsLookAtDoesEveryFrame) {
    expect_same_turns([](Rig& r) { r.kite->get_component<Look_Kite>()->update(); },
                      [](Rig& r) { r.kite->transform().look_at(r.target->transform().position(), engine::kUp); });
}
