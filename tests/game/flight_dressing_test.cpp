// Scene dressing: string lines, anchors facing their kites, kite designs, tints and spectators.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "flight_fixture.h"
#include "game/flight/manage_charcter_anim.h"
#include "game/flight/manage_color.h"
#include "game/flight/texture_change.h"

using namespace flight_test;
using engine::Color;
using engine::Vec3;

namespace {

// The tests build a small scene by hand, run frames with step(), and compare what the dressing
// components left on renderers, transforms and active flags. Each component gets its fields,
// preferences and seed before the first step, so that the frame already sees them. The fixture
// supplies one world and resets the level flags; cases that need their own seed or preference
// build a separate World in the loop. Random choices are checked by drawing many times and
// counting, by colour through expect_shares or by material through index_of.
class DressingTest : public FlightTest {};

// expect_shares matches colours with ==, so these must equal the drawn values exactly. That is why
// yellow is written as quotients of 255 and not as rounded decimals.
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// Compares pointers, not contents: a copy of a listed material is not found and gives -1.
int index_of(const std::vector<engine::MaterialPtr>& list, const engine::MaterialPtr& m) {
    auto it = std::find(list.begin(), list.end(), m);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The shares of one list must add up to the row count passed to expect_shares: eight colours at 1
// and grey at 2 make 10 for the strings, seven at 1 and white at 2 make 9 for the tints.
struct Named {
    const char* name;
    Color colour;
    int share;  // rows of the table that hold it
};

// Every drawn colour is one of `expected`, each about as often as its rows of the table say.
void expect_shares(const std::vector<Color>& drawn, const std::vector<Named>& expected, int rows) {
    std::vector<int> count(expected.size(), 0);
    for (const Color& c : drawn) {
        auto it = std::find_if(expected.begin(), expected.end(), [&](const Named& n) { return n.colour == c; });
        // Must stay an ASSERT: the next line would otherwise index count with the end position. It
        // leaves only this helper, so the calling test goes on, and callers make this their last
        // step.
        ASSERT_NE(it, expected.end()) << "unexpected colour " << c.r << ", " << c.g << ", " << c.b << ", " << c.a;
        ++count[static_cast<std::size_t>(it - expected.begin())];
    }
    const double n = static_cast<double>(drawn.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is a fifth of the expected count. With 4000 draws over 10 rows, a share of
        // 1 expects 400 and allows 80 either way; a share of 2 expects 800 and allows 160.
        const double want = n * expected[i].share / rows;
        EXPECT_NEAR(count[i], want, 0.2 * want) << expected[i].name;
    }
}

std::vector<engine::MaterialPtr> designs(int n) {
    std::vector<engine::MaterialPtr> out;
    for (int i = 0; i < n; ++i) {
        // Each entry is a separate material, so index_of can tell them apart by pointer. Names
        // count from 1: index 0 is kite_1.
        auto m = std::make_shared<engine::Material>();
        m->name = "kite_" + std::to_string(i + 1);
        out.push_back(m);
    }
    return out;
}

}  // namespace

TEST_F(DressingTest, StringLineWearsItsColourAtBothEndsWithTheSpriteShader) {
    GameObject* a = w.create("A");
    GameObject* b = w.create("B");
    GameObject* o = w.create("Line");
    auto* line = o->add_component<engine::LineRenderer>();
    auto* d = o->add_component<Drow_Line>();
    d->Start_POS = a;
    d->End_POS = b;
    w.step();
    const auto& colours = Drow_Line::kStringColours;
    // The colour is drawn at random, so the test accepts any from the table and then holds both
    // ends to that one draw.
    EXPECT_NE(std::find(colours.begin(), colours.end(), d->colour()), colours.end());
    EXPECT_EQ(line->start_color, d->colour());
    EXPECT_EQ(line->end_color, d->colour());
    EXPECT_EQ(d->l.get(), line);
    ASSERT_EQ(line->shared_materials().size(), 1u);
    EXPECT_EQ(line->shared_materials()[0]->shader, "Sprites/Default");
}

TEST_F(DressingTest, StringColoursComeUpEvenlyWithGreyTwiceAsOften) {
    constexpr int kLines = 4000;
    std::vector<Drow_Line*> lines;
    for (int i = 0; i < kLines; ++i) {
        GameObject* o = w.create("Line");
        o->add_component<engine::LineRenderer>();
        // No ends are set here: the colour has to be drawn even for a line that has nothing to
        // follow.
        lines.push_back(o->add_component<Drow_Line>());
    }
    w.step();
    // Share in tenths: grey has two rows of the ten.
    const std::vector<Named> expected = {
        {"black", {0, 0, 0, 1}, 1}, {"blue", {0, 0, 1, 1}, 1},  {"cyan", {0, 1, 1, 1}, 1},
        {"grey", kGrey, 2},         {"green", {0, 1, 0, 1}, 1}, {"magenta", {1, 0, 1, 1}, 1},
        {"white", kWhite, 1},       {"yellow", kYellow, 1},     {"red", {1, 0, 0, 1}, 1}};
    std::vector<Color> drawn;
    for (Drow_Line* d : lines) drawn.push_back(d->colour());
    expect_shares(drawn, expected, 10);
}

TEST_F(DressingTest, StringLineIsThinInWorldSpaceAndFollowsItsEnds) {
    GameObject* a = w.create("A");
    GameObject* parent = w.create("Parent");
    // B hangs from a moved parent so that local and world positions differ: 10,0,0 plus 0,5,0
    // gives 10,5,0, while a local reading would give 0,5,0.
    GameObject* b = w.create("B", parent);
    parent->transform().set_position({10, 0, 0});
    b->transform().set_local_position({0, 5, 0});
    GameObject* o = w.create("Line");
    auto* line = o->add_component<engine::LineRenderer>();
    // Set to the opposite of what is expected later, so the check shows that the component turns
    // world space on itself.
    line->use_world_space = false;
    auto* d = o->add_component<Drow_Line>();
    d->Start_POS = a;
    d->End_POS = b;
    w.step();
    ASSERT_EQ(line->positions.size(), 2u);
    expect_vec_near(line->positions[0], {0, 0, 0}, 1e-6f, "start");
    expect_vec_near(line->positions[1], {10, 5, 0}, 1e-6f, "end, in world space");
    EXPECT_FLOAT_EQ(line->start_width, 0.025f);
    EXPECT_FLOAT_EQ(line->end_width, 0.025f);
    EXPECT_TRUE(line->use_world_space);

    a->transform().set_position({1, 2, 3});
    // Only the parent moves. B keeps its local 0,5,0, so its world position becomes -4,5,0 and the
    // line end must follow that.
    parent->transform().set_position({-4, 0, 0});
    // A hidden string still follows its ends, as it does while a cut kite falls.
    line->set_enabled(false);
    w.step();
    expect_vec_near(line->positions[0], {1, 2, 3}, 1e-6f, "start follows");
    expect_vec_near(line->positions[1], {-4, 5, 0}, 1e-6f, "end follows");
}

TEST_F(DressingTest, StringLineWithoutItsStripOrEndsDoesNothing) {
    GameObject* o = w.create("Line");
    auto* d = o->add_component<Drow_Line>();  // no line strip on the object
    w.step();
    // The second step covers a later frame, after the first has already run without a strip.
    w.step();
    EXPECT_EQ(d->l.get(), nullptr);

    GameObject* o2 = w.create("Line2");
    auto* line = o2->add_component<engine::LineRenderer>();
    o2->add_component<Drow_Line>();  // no ends
    w.step();
    EXPECT_TRUE(line->positions.empty());
}

TEST_F(DressingTest, AnchorKeepsFacingItsKite) {
    GameObject* anchor = w.create("Anchor");
    GameObject* kite = w.create("Kite");
    // Off the origin, so the direction to the kite differs from the kite's position: for the first
    // place it is -1,5,10 and not 0,5,10.
    anchor->transform().set_position({1, 0, 0});
    auto* look = anchor->add_component<Look_Kite>();
    look->Look_Obj = kite;
    for (Vec3 at : {Vec3(0, 5, 10), Vec3(-8, 2, 1), Vec3(3, 9, -4)}) {
        kite->transform().set_position(at);
        w.step();
        const Vec3 to_kite = glm::normalize(at - anchor->transform().position());
        // Both vectors have unit length, so a dot product of 1 means they point the same way.
        EXPECT_NEAR(glm::dot(anchor->transform().forward(), to_kite), 1.0f, 1e-5f);
        EXPECT_GT(anchor->transform().up().y, 0.0f) << "world up stays up";
    }
    look->Look_Obj = nullptr;
    w.step();  // nothing to face: left as it is
}

TEST_F(DressingTest, PlayersKiteShowsTheSelectedDesignAndNeverReadsPastTheList) {
    struct Case {
        int selected;
        int index;
    };
    // Six designs: kite n is material n - 1; 0 reads as kite 1; past the list, the last one.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {6, 5}, {7, 5}, {99, 5}, {-3, 0}};
    // The expected index is the selection less one, held to 0 through 5: 99 gives 98, held to 5,
    // and -3 gives -4, held to 0.
    for (const Case& c : cases) {
        World world;
        world.prefs().set_int(keys::SELECTED_KITE, c.selected);
        GameObject* kite = world.create("Player_Kite");
        auto* mesh = kite->add_component<engine::MeshRenderer>();
        auto base = std::make_shared<engine::Material>();
        auto tail = std::make_shared<engine::Material>();
        // Two entries, so that swapping the first can be told from replacing the whole list.
        mesh->set_materials({base, tail});
        auto* tc = kite->add_component<Texture_Change>();
        tc->PlayerKite = true;
        tc->Kite_Mat = designs(6);
        world.step();
        ASSERT_EQ(mesh->shared_materials().size(), 2u) << c.selected;
        EXPECT_EQ(mesh->shared_materials()[0], tc->Kite_Mat[static_cast<std::size_t>(c.index)])
            << "SELECTED_KITE " << c.selected;
        EXPECT_EQ(mesh->shared_materials()[1], tail) << "the other entries stay";
        EXPECT_EQ(tc->shown_index(), c.index);
        EXPECT_EQ(tc->mats, mesh->shared_materials());
    }
}

TEST_F(DressingTest, RivalShowsARandomDesignButNeverTheLast) {
    constexpr int kRivals = 4000;
    constexpr int kDesigns = 5;
    const auto mats = designs(kDesigns);
    std::vector<engine::MeshRenderer*> meshes;
    for (int i = 0; i < kRivals; ++i) {
        GameObject* kite = w.create("AI_Kite");
        auto* mesh = kite->add_component<engine::MeshRenderer>();
        // A placeholder outside mats: a rival whose material was never swapped is counted under -1
        // below.
        mesh->set_materials({std::make_shared<engine::Material>()});
        auto* tc = kite->add_component<Texture_Change>();
        tc->Kite_Mat = mats;
        meshes.push_back(mesh);
    }
    w.step();
    std::map<int, int> count;
    for (auto* m : meshes) ++count[index_of(mats, m->shared_materials()[0])];
    EXPECT_EQ(count.count(-1), 0u);
    EXPECT_EQ(count[kDesigns - 1], 0) << "the last design never shows on a rival";
    // Material 0 with chance 2/5, materials 1 to 3 with 1/5 each.
    EXPECT_NEAR(count[0], kRivals * 2 / 5, kRivals / 25);
    // The band is 4000 / 25 = 160 either way, around 1600 for material 0 and around 800 for each
    // of materials 1 to 3.
    for (int i = 1; i < kDesigns - 1; ++i) EXPECT_NEAR(count[i], kRivals / 5, kRivals / 25) << i;
}

TEST_F(DressingTest, KiteDesignWithNothingToShowLeavesTheRendererAlone) {
    GameObject* kite = w.create("Kite");
    auto* mesh = kite->add_component<engine::MeshRenderer>();
    auto base = std::make_shared<engine::Material>();
    mesh->set_materials({base});
    auto* tc = kite->add_component<Texture_Change>();
    // Kite_Mat stays empty, so there is no design to pick; a shown index of -1 stands for that.
    tc->PlayerKite = true;
    w.step();
    EXPECT_EQ(mesh->shared_materials()[0], base);
    EXPECT_EQ(tc->shown_index(), -1);

    // A renderer with no materials yet gets the design as its only one.
    GameObject* bare = w.create("Bare");
    auto* bare_mesh = bare->add_component<engine::MeshRenderer>();
    auto* tc2 = bare->add_component<Texture_Change>();
    tc2->Kite_Mat = designs(3);
    w.step();
    ASSERT_EQ(bare_mesh->shared_materials().size(), 1u);
    // This object is not marked as the player's kite, so its design is random and any of the list
    // is accepted.
    EXPECT_NE(index_of(tc2->Kite_Mat, bare_mesh->shared_materials()[0]), -1);
}

TEST_F(DressingTest, TintGoesOnTheObjectsOwnMaterialCopyWithWhiteTwiceAsOften) {
    constexpr int kObjects = 3600;
    auto shared = std::make_shared<engine::Material>();
    // Not a colour of the tint table, so a copy left untinted fails expect_shares as an unexpected
    // colour.
    shared->set_color("_Color", Color{0.1f, 0.2f, 0.3f, 1});
    std::vector<engine::MeshRenderer*> meshes;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* o = w.create("Flag");
        auto* mesh = o->add_component<engine::MeshRenderer>();
        mesh->set_materials({shared});
        o->add_component<Manage_Color>();
        meshes.push_back(mesh);
    }
    w.step();
    EXPECT_EQ(shared->get_color("_Color"), (Color{0.1f, 0.2f, 0.3f, 1})) << "the shared material is untouched";
    std::vector<Color> drawn;
    for (auto* m : meshes) {
        // If the objects still shared one material, each tint would overwrite the one before and
        // every read would return the same colour.
        ASSERT_NE(m->shared_materials()[0], shared);
        drawn.push_back(m->shared_materials()[0]->get_color("_Color"));
    }
    // Share in ninths: white has two rows of the nine; no black here.
    const std::vector<Named> expected = {{"blue", {0, 0, 1, 1}, 1},  {"cyan", {0, 1, 1, 1}, 1},    {"grey", kGrey, 1},
                                         {"green", {0, 1, 0, 1}, 1}, {"magenta", {1, 0, 1, 1}, 1}, {"white", kWhite, 2},
                                         {"yellow", kYellow, 1},     {"red", {1, 0, 0, 1}, 1}};
    expect_shares(drawn, expected, 9);
}

TEST_F(DressingTest, SpectatorsOneClapperAndOneHandRaiserFromTheFirstTwoAndFour) {
    std::map<int, int> clap_seen, hand_seen;
    // Fixed seeds make the run repeatable, and 60 of them give each allowed place the chance to
    // turn up for the final counts.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        World world;
        world.random().seed(seed);
        GameObject* crowd = world.create("Crowd");
        auto* anim = crowd->add_component<Manage_Charcter_Anim>();
        std::vector<GameObject*> claps, hands;
        for (int i = 0; i < 5; ++i) {
            GameObject* s = world.create("Clap_" + std::to_string(i));
            // All start hidden, so whoever is active afterwards was shown by the component.
            s->set_active(false);
            claps.push_back(s);
            anim->Char_Clap.emplace_back(s);
        }
        for (int i = 0; i < 6; ++i) {
            GameObject* s = world.create("Hand_" + std::to_string(i));
            s->set_active(false);
            hands.push_back(s);
            anim->Char_HandUp.emplace_back(s);
        }
        world.step();
        // A second frame must not bring out anyone further: the counts below still expect exactly
        // one of each.
        world.step();
        std::vector<int> clap_on, hand_on;
        for (int i = 0; i < 5; ++i)
            if (claps[static_cast<std::size_t>(i)]->active_self()) clap_on.push_back(i);
        for (int i = 0; i < 6; ++i)
            if (hands[static_cast<std::size_t>(i)]->active_self()) hand_on.push_back(i);
        // These asserts also guard the reads of element 0 that follow.
        ASSERT_EQ(clap_on.size(), 1u) << "seed " << seed;
        ASSERT_EQ(hand_on.size(), 1u) << "seed " << seed;
        // The lists hold five and six, longer than the range drawn from, so a draw over the whole
        // list would show up here as a higher index.
        EXPECT_LT(clap_on[0], 2);
        EXPECT_LT(hand_on[0], 4);
        ++clap_seen[clap_on[0]];
        ++hand_seen[hand_on[0]];
    }
    // With the index limits above, two and four distinct keys mean that every allowed place came
    // up at least once.
    EXPECT_EQ(clap_seen.size(), 2u);
    EXPECT_EQ(hand_seen.size(), 4u);
}

TEST_F(DressingTest, SpectatorListsShorterThanTheDrawShowNobodyForTheMissingPlace) {
    std::map<int, int> shown;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        World world;
        world.random().seed(seed);
        GameObject* crowd = world.create("Crowd");
        auto* anim = crowd->add_component<Manage_Charcter_Anim>();
        GameObject* only_clap = world.create("Clap_0");
        only_clap->set_active(false);
        anim->Char_Clap.emplace_back(only_clap);
        // The only hand raiser is destroyed before the first frame, so a draw of 0 meets a dead
        // reference and a higher one runs past the list.
        GameObject* gone = world.create("Hand_0");
        anim->Char_HandUp.emplace_back(gone);
        world.destroy(gone);  // a reference that no longer holds
        world.step();
        // Key 1 counts the seeds where the clapper was shown, key 0 those where nobody was. Both
        // must occur, as the draw covers two places and the list fills only the first.
        ++shown[only_clap->active_self() ? 1 : 0];
    }
    EXPECT_GT(shown[0], 0) << "index 1 drawn: nobody claps";
    EXPECT_GT(shown[1], 0) << "index 0 drawn: the one clapper";
}
