#pragma once
// Names of the home scene's objects that other code looks up (tests, the autoplay bot, the
// front end). The scene builder gives its objects exactly these names.
namespace home_names {

inline constexpr const char* kController = "HomeScreen";
inline constexpr const char* kCanvas = "Home_Canvas";
inline constexpr const char* kDialogCanvas = "Dialog_Canvas";
inline constexpr const char* kHomePanel = "HomeScree_Pannel";
inline constexpr const char* kBackdrop = "Home_Sky";
inline constexpr const char* kPlayButton = "BT_Play";
inline constexpr const char* kMode1Button = "BT_Mode1";
inline constexpr const char* kMode2Button = "BT_Mode2";
inline constexpr const char* kInfoButton = "BT_Info";
inline constexpr const char* kSettingsButton = "BT_Setting";
inline constexpr const char* kExitButton = "BT_Exit";
inline constexpr const char* kWeatherButtonPrefix = "BT_Weather_";  // BT_Weather_1, _2, ...
inline constexpr const char* kWeatherGlowPrefix = "Weather_Glow_";  // Weather_Glow_1, _2, ...
inline constexpr const char* kLevelText = "Current_Level_TXT";
inline constexpr const char* kCoinText = "TotalCoin_TXT";
inline constexpr const char* kCreditText = "Money_GET_Animation_TXT";
inline constexpr const char* kCutsText = "Total_Cut_Kite_TXT";

inline constexpr const char* kInfoDialog = "Info_Dialog";
inline constexpr const char* kInfoOk = "BT_Info_OK";
inline constexpr const char* kSettingDialog = "Setting_Dialog";
inline constexpr const char* kVolumeSlider = "Volume_Slider";
inline constexpr const char* kVibrationSwitch = "BT_Vibration";
inline constexpr const char* kVibrateOn = "Vibrate_ON";
inline constexpr const char* kVibrateOff = "Vibrate_Off";
inline constexpr const char* kSettingDone = "BT_Setting_Done";
inline constexpr const char* kSettingCoinText = "TotalCoin_TXT2";
inline constexpr const char* kQuitDialog = "Quit_Dialog";
inline constexpr const char* kQuitYes = "BT_Quit_Yes";
inline constexpr const char* kQuitNo = "BT_Quit_No";
inline constexpr const char* kRateDialog = "Rate_Dialog";
inline constexpr const char* kRateNow = "BT_Rate_Now";
inline constexpr const char* kRateLater = "BT_Rate_Later";

}  // namespace home_names
