/*
 * Holds the fixed object names through which other code finds the home scene's screens, buttons
 * and texts. The builder and the lookups share one constant, so changing a value here moves both
 * sides together, while a name typed as a literal elsewhere stops matching. The values all differ
 * from one another, which lets a lookup by name alone stay unambiguous; a new entry must keep
 * that. Odd spellings are part of the names and have to be matched letter for letter.
 */
#pragma once
// Names of the home scene's objects that other code looks up (tests, the autoplay bot, the
// front end). The scene builder gives its objects exactly these names.
namespace home_names {

inline constexpr const char* kController = "HomeScreen";
inline constexpr const char* kCanvas = "Home_Canvas";
inline constexpr const char* kDialogCanvas = "Dialog_Canvas";
// The value is spelled this way on purpose for lookups: a search for a corrected spelling finds
// nothing.
inline constexpr const char* kHomePanel = "HomeScree_Pannel";
inline constexpr const char* kBackdrop = "Home_Sky";
inline constexpr const char* kPlayButton = "BT_Play";
inline constexpr const char* kMode1Button = "BT_Mode1";
inline constexpr const char* kMode2Button = "BT_Mode2";
inline constexpr const char* kInfoButton = "BT_Info";
inline constexpr const char* kSettingsButton = "BT_Setting";
inline constexpr const char* kExitButton = "BT_Exit";
// The number appended counts from 1, like the weathers in HomeTuning, where entry n - 1 is weather
// n. With the three default weathers the last name is BT_Weather_3.
inline constexpr const char* kWeatherButtonPrefix = "BT_Weather_";  // BT_Weather_1, _2, ...
inline constexpr const char* kWeatherGlowPrefix = "Weather_Glow_";  // Weather_Glow_1, _2, ...
inline constexpr const char* kLevelText = "Current_Level_TXT";
inline constexpr const char* kCoinText = "TotalCoin_TXT";
inline constexpr const char* kCreditText = "Money_GET_Animation_TXT";
inline constexpr const char* kCutsText = "Total_Cut_Kite_TXT";

// Each dialog's buttons have names of their own, such as BT_Info_OK and BT_Setting_Done, so a
// button can be looked up without first finding its dialog.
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

// The kite shop.
inline constexpr const char* kShopOpenButton = "BT_Kite_Shop";
// The root of the shop screen, which also carries the ShopView. It is inactive until the shop is
// opened, so whether this object is active tells whether the shop is up.
inline constexpr const char* kShopPanel = "Kite_Shop";
inline constexpr const char* kShopKite = "Kite";
inline constexpr const char* kShopNumber = "Kite_Cur_Number";
inline constexpr const char* kShopName = "Kite_Name";
inline constexpr const char* kShopNext = "K_NXT";
inline constexpr const char* kShopPrev = "K_PREV";
// Like the other shop buttons, this names the button itself and not the slot that positions it;
// the slot here is called Shop_Fly.
inline constexpr const char* kShopFly = "Main_NEXT_BT";
inline constexpr const char* kShopBuyPanel = "Kite_Buy_Obj";
inline constexpr const char* kShopBuyButton = "BT_Kite_Buy";
inline constexpr const char* kShopPrice = "Kite_Buy_Price_TXT";
// Sits on the same spot in the buy panel as the coin icon, which is hidden for video kites.
inline constexpr const char* kShopVideoSign = "Video_ADS_Obj";
inline constexpr const char* kShopBackToMine = "Last_Seleccted_Kite_Obj_BTN";
inline constexpr const char* kShopClose = "BT_Shop_Close";
// The third coin counter: the home panel has TotalCoin_TXT and the settings dialog TotalCoin_TXT2,
// so each can be found separately.
inline constexpr const char* kShopCoinText = "TotalCoin_TXT3";
inline constexpr const char* kShopParticle = "BUY_Particle";
// Built on the dialog canvas and not under Kite_Shop, so a search among the shop's children does
// not reach it.
inline constexpr const char* kBuyConfDialog = "Buy_Conf_Dialog";
inline constexpr const char* kBuyYes = "BT_Buy_Yes";
inline constexpr const char* kBuyNo = "BT_Buy_No";
inline constexpr const char* kWatchVideoDialog = "WatchVideo_Dialog";
inline constexpr const char* kWatchMoneyVideo = "BT_Watch_Money_Video";
inline constexpr const char* kWatchLater = "BT_Watch_Later";
inline constexpr const char* kNoVideoNotice = "No_Video_Notice";

// Welcome bonus, fortune wheel, special reward, share and rate.
inline constexpr const char* kBonusCanvas = "Bonus_Canvas";
inline constexpr const char* kWelcomeBonus = "Welcome_Bonus";
inline constexpr const char* kDailyRewardCanvas = "DailyReward_Canvas";
// The value differs from what the constant's name suggests; lookups go by the value.
inline constexpr const char* kClaimButton = "CLIMB_BT";
inline constexpr const char* kRewardValueText = "Reward_Value_TXT";
inline constexpr const char* kBonusDayPrefix = "Bonus_Day_";  // Bonus_Day_1 .. _7
inline constexpr const char* kSpinCanvas = "Spin_Canvas";
inline constexpr const char* kWheelCircle = "Circle";
inline constexpr const char* kWheelPointer = "Wheel_Pointer";
inline constexpr const char* kTurnButton = "TurnButton";
inline constexpr const char* kWheelVideoButton = "WatchVideo_BT";
inline constexpr const char* kSpinCountText = "Total_SPIN_Text";
inline constexpr const char* kCoinsDeltaText = "CoinsDeltaText";
inline constexpr const char* kCurrentCoinsText = "CurrentCoinsText";
inline constexpr const char* kWheelBack = "Back_Enable";
inline constexpr const char* kWheelBackButton = "BT_Wheel_Back";
// The shop, the wheel and the special reward each have a notice name of their own, so finding one
// cannot return another's.
inline constexpr const char* kWheelNoVideo = "Wheel_No_Video_Notice";
inline constexpr const char* kOpenWheelButton = "BT_Open_Wheel";
inline constexpr const char* kSpecialReward = "Special_Reward";
inline constexpr const char* kSpecialDialog = "Special_RWD_Dialog";
inline constexpr const char* kSpecialBaseText = "SP_Rwd_TXT";
inline constexpr const char* kSpecial25xText = "SP_RWD_25X_TXT";
inline constexpr const char* kSpecialTake = "BT_SP_NO_THANKS";
inline constexpr const char* kSpecialVideo = "BT_SP_25X_Video";
inline constexpr const char* kSpecialNoVideo = "SP_No_Video_Notice";
inline constexpr const char* kShareScript = "ShareApp_Rate_MoreGame";
inline constexpr const char* kShareButton = "BT_Share";
inline constexpr const char* kRateButton = "BT_RateUS";
inline constexpr const char* kMoreGamesButton = "BT_MoreGame";
inline constexpr const char* kShareDialog = "Share_Dialog";
inline constexpr const char* kShareText = "Share_Text";
inline constexpr const char* kShareOk = "BT_Share_OK";

}  // namespace home_names
