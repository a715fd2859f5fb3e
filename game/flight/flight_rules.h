#pragma once
// Numbers the player's kite and the rivals fly by alike. Display metres are world units x 20;
// every threshold below is in display metres.
namespace flight_rules {

inline constexpr float kMetresPerUnit = 20.0f;
inline constexpr float kPullInFloor = 100.0f;     // pulling in moves a kite only above this
inline constexpr float kLetOutCeiling = 2000.0f;  // letting out moves it only up to this
inline constexpr float kClimbPulling = 1.0f;      // world units a second, own up axis
inline constexpr float kClimbLettingOut = 0.3f;
inline constexpr float kStringThickness = 0.1f;   // the string collider's cross-section

}  // namespace flight_rules
