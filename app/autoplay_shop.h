#pragma once
// The built-in player's one trip to the kite shop. Once a won level leaves it coins enough for
// a coin kite it does not own, it goes home instead of on, steps the carousel to the first such
// kite, buys it through the buy question and flies it in the next level.
#include <cstdint>

namespace engine {
class Prefs;
class World;
}  // namespace engine

namespace kite_app {

class ShopTrip {
public:
    // On the level-complete screen: go home to shop rather than to the next level.
    bool wants_home(engine::World& w) const;
    // On the home screen, past the info dialog: the widget to tap next, or null when the
    // shop has nothing more for it and the game goes on as usual.
    const char* next_tap(engine::World& w);
    // Notes which kite the player's kite wears in the first level after the purchase.
    void after_frame(engine::World& w);

    static int kites_owned(engine::World& w);
    // The same count, read again only when the store has been written since: counting every
    // frame cost a third of a fast run.
    int kites_owned_now(engine::World& w);
    int bought() const { return bought_; }  // 0 until a kite is bought
    int flown() const { return flown_; }    // 0 until a level after the purchase has started

private:
    int target_ = 0;
    bool done_ = false;
    int bought_ = 0;
    int flown_ = 0;
    int owned_count_ = 0;
    bool counted_ = false;
    const engine::Prefs* counted_in_ = nullptr;
    std::uint64_t counted_at_ = 0;  // the store's revision when last counted
};

}  // namespace kite_app
