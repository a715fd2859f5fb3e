/*
 * Checks when a World calls the hooks of its behaviours: awake and enable on creation or first
 * activation, start before the first update, disable and destroy at the end. Recorder appends each
 * hook call to one global list, and the tests compare that list with the exact sequence expected
 * after building, stepping, switching or destroying. Other tests follow delayed destroys and
 * invokes through game time, and compare the active flag an object keeps with one worked out by
 * walking its parents. Objects die inside step or the run calls, so a raw pointer must not be used
 * after its object's destruction; a Ref tests false instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

// The list lives outside the behaviours because destroy events must still be readable once the
// behaviour that wrote them is gone.
std::vector<std::string> g_events;

// Writes "name.hook" for each call, so several recorders can share the list and still be told
// apart.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void awake() override { g_events.push_back(name + ".awake"); }
    void on_enable() override { g_events.push_back(name + ".enable"); }
    void start() override { g_events.push_back(name + ".start"); }
    void update() override { g_events.push_back(name + ".update"); }
    void on_disable() override { g_events.push_back(name + ".disable"); }
    void on_destroy() override { g_events.push_back(name + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global while the world is new for each test, so whatever an earlier test left in
    // it has to be cleared here.
    void SetUp() override { g_events.clear(); }
    World w;
};

}  // namespace

TEST_F(LifecycleTest, BuildWiresFirstThenAwakeEnableAndStartBeforeFirstUpdate) {
    w.begin_build();
    GameObject* o = w.create("a");
    o->add_component<Recorder>("A");
    EXPECT_TRUE(g_events.empty()) << "awake waits for the build to finish";
    w.end_build();
    // Ending the build runs awake and enable but not start, which waits for the first step. The
    // second step then adds only an update, as start runs once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.awake", "A.enable"}));
    w.step();
    w.step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.awake", "A.enable", "A.start", "A.update", "A.update"}));
}

TEST_F(LifecycleTest, InstantiationAwakesAtOnceAndStartsNextFrame) {
    // A template builds its objects in the world it is given and returns the root, which
    // instantiate then places at the position and turn passed to it.
    Template t = [](World& world) {
        GameObject* root = world.create("root");
        root->add_component<Recorder>("R");
        GameObject* child = world.create("child", root);
        child->add_component<Recorder>("C");
        return root;
    };
    w.step();
    GameObject* root = w.instantiate(t, Vec3(1, 2, 3), euler(0, 90, 0));
    // Awake and enable run as a pair for the parent and then for the child, not as all the awakes
    // followed by all the enables.
    EXPECT_EQ(g_events, (std::vector<std::string>{"R.awake", "R.enable", "C.awake", "C.enable"}));
    EXPECT_NEAR(root->transform().position().y, 2.0f, 1e-5f);
    w.step();
    // Four events from instantiation, two starts and two updates make eight. With the starts at
    // places 4 and 5, both come before either update.
    EXPECT_EQ(g_events.size(), 8u);
    EXPECT_EQ(g_events[4], "R.start");
    EXPECT_EQ(g_events[5], "C.start");
}

TEST_F(LifecycleTest, EnableAndDisableFollowBothTheFlagAndTheHierarchy) {
    GameObject* parent = w.create("p");
    GameObject* child = w.create("c", parent);
    auto* r = child->add_component<Recorder>("C");
    w.step();
    g_events.clear();

    r->set_enabled(false);
    // The behaviour is already off, so switching its parent off must not send a second disable.
    parent->set_active(false);
    r->set_enabled(true);  // still inactive through the parent: no enable yet
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.disable"}));
    parent->set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"C.disable", "C.enable"}));
    w.step();
    EXPECT_EQ(g_events.back(), "C.update");
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    w.begin_build();
    GameObject* o = w.create("hidden");
    o->set_active(false);
    o->add_component<Recorder>("H");
    w.end_build();
    w.step();
    EXPECT_TRUE(g_events.empty());
    o->set_active(true);
    w.step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"H.awake", "H.enable", "H.start", "H.update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
    w.begin_build();
    GameObject* o = w.create("o");
    auto* r = o->add_component<Recorder>("D");
    // The enabled flag does not hold back awake, unlike an inactive object in the test above. It
    // holds back enable, start and update.
    r->set_enabled(false);
    w.end_build();
    w.run_frames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"D.awake"}));
    r->set_enabled(true);
    w.step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"D.awake", "D.enable", "D.start", "D.update"}));
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameRunsDisableThenDestroyAndRefTestsAbsent) {
    GameObject* o = w.create("o");
    auto* r = o->add_component<Recorder>("X");
    // A Ref notices when its target dies. The raw pointers o and r dangle after the step that
    // destroys them, so only the refs are asked from then on.
    Ref<GameObject> ref(o);
    Ref<Recorder> rref(r);
    w.step();
    g_events.clear();
    // Destroy without a delay only marks the object. The next step still gives it an update before
    // running disable and destroy.
    w.destroy(o);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    w.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{"X.update", "X.disable", "X.destroy"}));
    EXPECT_EQ(w.find("o"), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildren) {
    GameObject* p = w.create("p");
    GameObject* c = w.create("c", p);
    Ref<GameObject> child(c);
    w.destroy(p);
    w.step();
    EXPECT_FALSE(child);
}

TEST_F(LifecycleTest, EarliestOfSeveralDelayedDestroysWins) {
    GameObject* o = w.create("o");
    Ref<GameObject> ref(o);
    // Due at 3 s. With the later requests the earliest time is 1 + 1.5 = 2.5 s, so the object is
    // alive at 1 + 1.4 = 2.4 s and gone at 2.6 s.
    w.destroy(o, 3.0);
    w.run_seconds(1.0);
    w.destroy(o, 3.0);  // would be at 4 s: later, so ignored
    w.destroy(o, 1.5);  // at 2.5 s: earlier, wins
    w.run_seconds(1.4);
    EXPECT_TRUE(ref);
    w.run_seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedDestroyRunsInGameTime) {
    GameObject* o = w.create("o");
    Ref<GameObject> ref(o);
    w.destroy(o, 1.0);
    w.set_time_scale(0);
    // Frames go on while game time stands still. At 60 frames a second, 200 of them would be well
    // past the one second asked for if real frames counted.
    w.run_frames(200);
    EXPECT_TRUE(ref);
    w.set_time_scale(1);
    // The extra hundredth keeps the check from resting on whether the last frame lands exactly on
    // the one-second mark.
    w.run_seconds(1.01);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveLiveObjects) {
    GameObject* a = w.create("Sound");
    EXPECT_EQ(w.find("Sound"), a);
    a->set_active(false);
    EXPECT_EQ(w.find("Sound"), nullptr);
    a->set_active(true);
    w.destroy(a);
    w.step();
    EXPECT_EQ(w.find("Sound"), nullptr);
}

namespace {
class Named : public Behaviour {
public:
    int calls = 0;
    void awake() override {
        // The name has to be registered before an invoke of it falls due. Awake is early enough,
        // since a component added outside a build awakes at once.
        register_invokable("Ping", [this] { ++calls; });
    }
};
}  // namespace

TEST_F(LifecycleTest, InvokeCallsRegisteredNameAfterDelay) {
    GameObject* o = w.create("o");
    auto* n = o->add_component<Named>();
    n->invoke("Ping", 0.5);
    EXPECT_TRUE(n->is_invoking("Ping"));
    // The two runs stand on either side of the delay: nothing at 0.45 s, and one call by 0.55 s.
    w.run_seconds(0.45);
    EXPECT_EQ(n->calls, 0);
    w.run_seconds(0.1);
    EXPECT_EQ(n->calls, 1);
    // An unregistered name does not throw. It leaves a message in the world's log, which is there
    // after one step.
    n->invoke("Missing", 0.0);
    w.step();
    EXPECT_TRUE(w.log().contains("Invoke: no method named Missing"));
}

namespace {
// No update of its own: the frame stops asking it once it has run the base one.
class Idle : public Behaviour {
public:
    // Shows that start still runs although the class has no update.
    void start() override { g_events.push_back("idle.start"); }
};
}  // namespace

TEST_F(LifecycleTest, BehavioursWithoutAnUpdateDropOutAndTheOthersKeepTheirOrder) {
    GameObject* o = w.create("o");
    o->add_component<Idle>();
    auto* a = o->add_component<Recorder>("A");
    o->add_component<Idle>();
    o->add_component<Recorder>("B");
    // This first step calls the base update of the idle behaviours once, after which the frame may
    // drop them. The recorders among them must keep their places.
    w.step();
    g_events.clear();
    w.run_frames(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.update", "B.update", "A.update", "B.update"}));
    // One switched off and on again, one that comes later, one more idle one: the order holds.
    a->set_enabled(false);
    w.create("p")->add_component<Recorder>("C");
    o->add_component<Idle>();
    w.step();
    // A must return to its old place before B and not join at the end. C was created while A was
    // off and still comes last.
    a->set_enabled(true);
    g_events.clear();
    w.run_frames(2);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"A.update", "B.update", "C.update", "A.update", "B.update", "C.update"}));
}

namespace {
// What active_in_hierarchy means, walked up the chain every time it is asked.
bool walked_active(const GameObject& o) {
    // The slow answer, used as the yardstick for the flag the objects keep. One inactive object
    // anywhere from here to the root makes the result false.
    for (const GameObject* g = &o; g; g = g->parent())
        if (!g->active_self()) return false;
    return true;
}

// Sees, in its own hooks, what the others' flags say at that moment.
class Peer : public Behaviour {
public:
    GameObject* other = nullptr;
    std::vector<bool> seen;
    void on_disable() override { look(); }
    void on_enable() override { look(); }
    void look() {
        // Adding the component outside a build already runs on_enable, before the test can set
        // other, so a null has to be passed over.
        if (other) seen.push_back(other->active_in_hierarchy());
    }
};
}  // namespace

TEST_F(LifecycleTest, KeptActiveInHierarchyFollowsSwitchesReparentingAndDestroys) {
    GameObject* grand = w.create("grand");
    GameObject* parent = w.create("parent", grand);
    GameObject* child = w.create("child", parent);
    GameObject* other = w.create("other");
    GameObject* leaf = w.create("leaf", other);
    // Held as refs so that agree can skip the objects destroyed near the end of the test.
    const std::vector<Ref<GameObject>> all{grand, parent, child, other, leaf};
    const auto agree = [&](const char* after) {
        for (const Ref<GameObject>& r : all) {
            GameObject* o = r.get();
            if (!o) continue;
            EXPECT_EQ(o->active_in_hierarchy(), walked_active(*o)) << o->name() << " after " << after;
        }
    };
    // The steps build on each other: each starts from the tree and flags the previous one left, so
    // changing their order changes what is tested.
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"grand off", [&] { grand->set_active(false); }},
        {"child off under an inactive grand", [&] { child->set_active(false); }},
        {"grand on, child still off", [&] { grand->set_active(true); }},
        {"child on", [&] { child->set_active(true); }},
        {"other off", [&] { other->set_active(false); }},
        {"parent moved under inactive other", [&] { parent->transform().set_parent(&other->transform()); }},
        {"other on", [&] { other->set_active(true); }},
        {"parent off, moved back to grand",
         [&] {
             parent->set_active(false);
             parent->transform().set_parent(&grand->transform(), false);
         }},
        {"parent to the root, on",
         [&] {
             parent->transform().set_parent(nullptr);
             parent->set_active(true);
         }},
        {"leaf under child, grand off",
         [&] {
             leaf->transform().set_parent(&child->transform());
             grand->set_active(false);
         }},
    };
    agree("creation");
    for (const auto& s : steps) {
        s.act();
        agree(s.what);
    }

    // A destroyed parent lets go of its children first; what is left still agrees.
    other->set_active(false);
    // Leaf is under child by now, so it moves along and is switched off by an object two levels
    // above it.
    child->transform().set_parent(&other->transform());
    EXPECT_FALSE(leaf->active_in_hierarchy());
    w.destroy(other);
    w.step();
    EXPECT_EQ(all[2].get(), nullptr) << "the child went with its parent";
    // Parent was moved to the root earlier, so it outlives other, while child and leaf go with it.
    ASSERT_NE(all[1].get(), nullptr);
    agree("destroying the inactive parent");
}

TEST_F(LifecycleTest, HooksSeeTheWholeTreeSwitchedBeforeAnyOfThemRuns) {
    GameObject* root = w.create("root");
    GameObject* a = w.create("a", root);
    GameObject* b = w.create("b", root);
    auto* on_a = a->add_component<Peer>();
    on_a->other = b;  // b is switched after a: a's hook must already see b off
    w.step();
    on_a->seen.clear();
    root->set_active(false);
    root->set_active(true);
    // One entry for each switch of the root. A flag updated object by object would give a's hook
    // the old value of b, that is true and then false.
    EXPECT_EQ(on_a->seen, (std::vector<bool>{false, true}));
}
