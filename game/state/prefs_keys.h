#pragma once
// Every key the game keeps in the preference store. Each is read and written as one kind only
// (the comment gives it); the two per-kite keys come from kite_key(). Sums and differences of
// stored ints go through stored_math.h, which saturates instead of wrapping.
#include <string>
#include <string_view>

namespace keys {

inline constexpr std::string_view M_LEVEL_NO = "M_LEVEL_NO";                                // int
inline constexpr std::string_view M_TOTAL_COINS = "M_TOTAL_COINS";                          // int
inline constexpr std::string_view TOTAL_KITE_CUT_COUNT = "TOTAL_KITE_CUT_COUNT";            // float
inline constexpr std::string_view SELECTED_KITE = "SELECTED_KITE";                          // int
inline constexpr std::string_view SelectedWeather = "SelectedWeather";                      // int
inline constexpr std::string_view SelectedMode = "SelectedMode";                            // int
inline constexpr std::string_view Set_Volume_Value = "Set_Volume_Value";                    // float
inline constexpr std::string_view GAME_VIBRATION = "GAME_VIBRATION";                        // int
inline constexpr std::string_view SOUND = "SOUND";                                          // int, 0 = on
inline constexpr std::string_view MUSIC = "MUSIC";                                          // int, 0 = on
inline constexpr std::string_view CHK_RATEUS = "CHK_RATEUS";                                // int
inline constexpr std::string_view RateDialog_Open = "RateDialog_Open";                      // int
inline constexpr std::string_view RateUS_Click = "RateUS_Click";                            // int
inline constexpr std::string_view Check_LVL_COMP_FAIL_COUNT = "Check_LVL_COMP_FAIL_COUNT";  // int
inline constexpr std::string_view OPEN_SP_REWARD_DIALOG = "OPEN_SP_REWARD_DIALOG";          // int
inline constexpr std::string_view FirstTime_Set_LVL_INDIA = "FirstTime_Set_LVL_INDIA";      // int
inline constexpr std::string_view FirstTime_Open = "FirstTime_Open";                        // int
inline constexpr std::string_view FIRSTTIME_SET = "FIRSTTIME_SET";                          // int
inline constexpr std::string_view INC_VALUE = "INC_VALUE";                                  // int
inline constexpr std::string_view ACCEPT_DAY = "ACCEPT_DAY";                                // string
inline constexpr std::string_view TICK_VAL = "TICK_VAL";                                    // int
inline constexpr std::string_view TOTAL_SPIN = "TOTAL_SPIN";                                // int
inline constexpr std::string_view ENABLE_TIME = "ENABLE_TIME";                              // int
inline constexpr std::string_view RWD_VIDEO_CALL = "RWD_VIDEO_CALL";                        // int
inline constexpr std::string_view VIDEO_COMPLETED_CHK = "VIDEO_COMPLETED_CHK";              // int
inline constexpr std::string_view REWARD_ADS_TYPE = "REWARD_ADS_TYPE";                      // int
inline constexpr std::string_view REWARD_VALUE = "REWARD_VALUE";                            // int

// Markers hold this once their first-run work is done; any non-zero value counts as done.
inline constexpr int kMarkerDone = 100;

enum class KiteKey { Buy, WatchVideo };

// "M_KITE_" + n + "_BUY" or "_WATCHVIDEO", n in decimal without leading zeros (kites count from 1).
std::string kite_key(int kite_number, KiteKey which);
inline std::string kite_buy_key(int n) { return kite_key(n, KiteKey::Buy); }
inline std::string kite_watchvideo_key(int n) { return kite_key(n, KiteKey::WatchVideo); }

}  // namespace keys
