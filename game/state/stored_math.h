#pragma once
// Arithmetic on a value read from the preference store saturates at the ends of its type.
// A stored number can be anything an old save or a hand-edited file left there; a coin total
// that wraps negative or a kite number that wraps round is a ruined game, a capped one is not.
// Every script that adds to, subtracts from or multiplies a stored int goes through here.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace engine {
class Prefs;
}

namespace stored {

namespace detail {
constexpr int clamp_to_int(std::int64_t v) noexcept {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace detail

constexpr int add(int a, int b) noexcept { return detail::clamp_to_int(std::int64_t{a} + b); }
constexpr int sub(int a, int b) noexcept { return detail::clamp_to_int(std::int64_t{a} - b); }
constexpr int mul(int a, int b) noexcept { return detail::clamp_to_int(std::int64_t{a} * b); }

// Reads the int under `key`, adds `amount` (saturating), writes the sum back and returns it.
int add_to(engine::Prefs& prefs, std::string_view key, int amount);

}  // namespace stored
