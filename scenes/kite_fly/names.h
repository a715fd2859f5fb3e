#pragma once
// Names of the gameplay scene's objects that other code looks up (the autoplay bot, tests,
// the front end). The scene builder gives its objects exactly these names.
namespace kite_fly_names {

inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kPlayerKite = "Player_Kite";
inline constexpr const char* kPlayerAnchor = "Player_StartPOS";   // carries the string collider and Detect_Patch
inline constexpr const char* kPlayerLine = "Player_Line";
inline constexpr const char* kPlayerLineHalo = "Player_Line_Halo";
inline constexpr const char* kCanvas = "HUD_Canvas";
inline constexpr const char* kKhechButton = "BT_Khech";
inline constexpr const char* kDhilButton = "BT_Dhil";
inline constexpr const char* kSlider = "KiteFly_Slider";
inline constexpr const char* kJoystick = "Joystick";
inline constexpr const char* kJoystickIndicator = "Joystic_Rotation";
inline constexpr const char* kDistanceText = "Distance_TXT";
inline constexpr const char* kTapButton = "Patch_BT";
inline constexpr const char* kTapFillBar = "Patch_FillBar";
inline constexpr const char* kSpawnPointPrefix = "AI_Spawn_";      // AI_Spawn_0, AI_Spawn_1, ...
inline constexpr const char* kRivalRoot = "AI_Kite_Root";
inline constexpr const char* kRivalKite = "AI_Kite";
inline constexpr const char* kRivalAnchor = "AI_StartPOS";         // tagged "AI_Kite_Dori"
inline constexpr const char* kRivalTag = "AI_Kite_Dori";
inline constexpr const char* kRivalLine = "AI_Line";
inline constexpr const char* kLevelController = "PlayArea";
inline constexpr const char* kCoinPopup = "Coin_Popup";
inline constexpr const char* kCrowd = "Crowd";                     // carries Manage_Charcter_Anim
inline constexpr const char* kNetCheck = "Net_Check";              // carries Check_Internet_Repeat
inline constexpr const char* kNoNetCanvas = "NoNet_Canvas";

inline constexpr const char* kRetryPanel = "Retry_Panel";         // offers a new flight after a cut
inline constexpr const char* kRetryButton = "BT_Fly_Again";

}  // namespace kite_fly_names
