/*
 * One read, a capped add and one write-back: a stored 2147483647 plus 5 stays 2147483647.
 */
#include "game/state/stored_math.h"

#include "engine/prefs/prefs.h"

namespace stored {

int add_to(engine::Prefs& prefs, std::string_view key, int amount) {
    const int sum = add(prefs.get_int(key), amount);
    prefs.set_int(key, sum);
    return sum;
}

}  // namespace stored
