/*
 * Joins prefix, number and suffix: kite 12 with Buy gives "M_KITE_12_BUY".
 */
#include "game/state/prefs_keys.h"

namespace keys {

std::string kite_key(int kite_number, KiteKey which) {
    std::string k = "M_KITE_";
    k += std::to_string(kite_number);
    k += which == KiteKey::Buy ? "_BUY" : "_WATCHVIDEO";
    return k;
}

}  // namespace keys
