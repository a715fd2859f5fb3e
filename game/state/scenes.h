#pragma once
// The three scenes, by name and build number.
#include <string_view>

namespace scenes {

inline constexpr std::string_view Home = "Home";
inline constexpr std::string_view Loading = "Loading";
inline constexpr std::string_view Kite_Fly = "Kite_Fly";

inline constexpr int kHomeBuildIndex = 0;
inline constexpr int kLoadingBuildIndex = 1;
inline constexpr int kKiteFlyBuildIndex = 2;

}  // namespace scenes
