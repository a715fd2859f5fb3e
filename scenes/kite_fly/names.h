#pragma once
// Names of the gameplay scene's objects that other code looks up (the autoplay bot, tests,
// the front end). The scene builder gives its objects exactly these names.
namespace kite_fly_names {

inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kPlayerKite = "Player_Kite";
inline constexpr const char* kPlayerAnchor = "Player_StartPOS";  // carries the string collider and Detect_Patch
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
inline constexpr const char* kSpawnPointPrefix = "AI_Spawn_";  // AI_Spawn_0, AI_Spawn_1, ...
inline constexpr const char* kRivalRoot = "AI_Kite_Root";
inline constexpr const char* kRivalKite = "AI_Kite";
inline constexpr const char* kRivalAnchor = "AI_StartPOS";  // tagged "AI_Kite_Dori"
inline constexpr const char* kRivalTag = "AI_Kite_Dori";
inline constexpr const char* kRivalLine = "AI_Line";
inline constexpr const char* kLevelController = "PlayArea";
inline constexpr const char* kCoinPopup = "Coin_Popup";
inline constexpr const char* kCrowd = "Crowd";         // carries Manage_Charcter_Anim
inline constexpr const char* kNetCheck = "Net_Check";  // carries Check_Internet_Repeat
inline constexpr const char* kNoNetCanvas = "NoNet_Canvas";

// The level's HUD corner.
inline constexpr const char* kLevelText = "Current_Level_TXT";
inline constexpr const char* kTargetBar = "Target_FillBar";
inline constexpr const char* kCoinText = "TotalCoin_TXT";
inline constexpr const char* kPauseButton = "BT_Pause";
inline constexpr const char* kGameplayMusic = "Gameplay_Audio";

// The pause menu.
inline constexpr const char* kPauseCanvas = "Pause_Can";
inline constexpr const char* kResumeButton = "BT_Resume";
inline constexpr const char* kPauseRestartButton = "BT_Pause_Restart";
inline constexpr const char* kPauseHomeButton = "BT_Pause_Home";
inline constexpr const char* kVolumeSlider = "Volume_Slider";
inline constexpr const char* kVibrationButton = "BT_Vibration";
inline constexpr const char* kVibrateOn = "Vibrate_ON";
inline constexpr const char* kVibrateOff = "Vibrate_Off";

// The game-over screen.
inline constexpr const char* kGameOverCanvas = "GameOver_Can";
inline constexpr const char* kRetryButton = "BT_Restart";
inline constexpr const char* kGameOverHomeButton = "BT_GameOver_Home";
inline constexpr const char* kSkipLevelButton = "BT_WatchVideo_SkipLevel";

// The level-complete screen.
inline constexpr const char* kLevelUpCanvas = "LevelUP_Can";
inline constexpr const char* kNextButton = "BT_Next";
inline constexpr const char* kLevelUpHomeButton = "BT_LevelUp_Home";
inline constexpr const char* kTripleRewardButton = "BT_WatchVideo_3xReward";
inline constexpr const char* kEarnedText = "LVL_EarnCoin_TXT";
inline constexpr const char* kTripleRewardText = "Reward_3x_TXT";
inline constexpr const char* kStarPrefix = "Star_";  // Star_0, Star_1, ...

// The rate prompt and the notice a video button shows when no video can be asked for.
inline constexpr const char* kRateDialog = "Rate_Dialog";
inline constexpr const char* kRateNowButton = "BT_RateUS";
inline constexpr const char* kRateLaterButton = "BT_RateLater";
inline constexpr const char* kNoVideoNotice = "NoVideo_Notice";

}  // namespace kite_fly_names
