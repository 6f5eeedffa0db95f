// The game's tuning of its ads: the values taken from the remote configuration (with the values
// that hold until a fetch succeeds), the ad audience segment that switches formats and gaps, the
// currency totals, the sound switches and the "rate" mark the rating prompt leaves.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class StoredSettings;
}

namespace Lumo {

/// Main thread only.
class Config {
 public:
  // Remote values and their initial values (until a fetch succeeds).
  static inline bool ACTIVE_INTER_ADS = true;
  static inline bool ENABLE_GMA_FLAG_GDPR = false;
  static inline bool isCheckConnetNetwork = true;
  static inline bool ACTIVE_DEBUG_LOG = false;
  static inline bool ENABLE_BANNER_ACTIVE = true;
  static inline bool ENABLE_AOA_ACTIVE = true;
  static inline bool ENABLE_INTER_BACK_POPUP = false;
  /// The ads are started (or given up on): the splash may hand over to the game.
  static inline bool FIRST_LOAD_ADS_DONE = false;
  static inline float TIME_INTER_AUTO_INGAME = 29;
  /// Coming back to the game may show an app-open ad; off after the player went to rate us.
  static inline bool showInterOnPause = true;
  /// Sent with the ad events and read by the interstitial level gate; nothing in the game moves it.
  static inline int32_t currLevel = 0;
  /// Game time in seconds at the last level start or end.
  static inline float START_POINT_CHECK_TIME = 0;
  // The format switches the segment decides.
  static inline bool isActiveBanner = true;
  static inline bool isActiveInter = true;
  static inline bool isActiveAOA = true;
  static inline bool isActiveAOA_Switch = true;
  static inline bool isActiveVideoReward = true;
  /// The segment logic is on (every format on when off).
  static inline bool ACTIVE_CHECK_TYPE_USER = true;
  static inline bool ACTIVE_BANNER_ALWAY_TYPE_USER = true;
  // Interstitial gaps (seconds) per segment: free, ads, free-2.
  static inline double CAPPING_FREE_USER_TIME_INTER_BY_INTER = 10;
  static inline double CAPPING_FREE_USER_TIME_INTER_BY_REWARD = 10;
  static inline double CAPPING_ADS_USER_TIME_INTER_BY_INTER = 10;
  static inline double CAPPING_ADS_USER_TIME_INTER_BY_REWARD = 10;
  static inline double CAPPING_FREE_2_USER_TIME_INTER_BY_INTER = 10;
  static inline double CAPPING_FREE_2_USER_TIME_INTER_BY_REWARD = 10;
  static inline int32_t COUNT_VIEW_GET_ADS_1 = 2;
  static inline int32_t COUNT_VIEW_GET_ADS_2 = 4;
  static inline int32_t SECOND_VIEW_REWARD_ADD = 10;
  static inline int32_t LEVEL_FIRST_CHECK_TYPE_USER = 0;
  static inline int32_t TIME_FIRST_CHECK_TYPE_USER = 10;
  static inline int32_t MAX_COUNT_CHECK_WAIT = 1;
  static inline float TILE_WIN_RATE_E = 0.6f;
  static inline int32_t MAX_COUNT_LEVEL_CHECK_RATE_WIN_E = 1;
  static inline int32_t MAX_COUNT_LEVEL_CHECK_RATE_WIN_SUM = 2;
  static inline int32_t TIME_ADD_WAIT_CHECK = 10;
  static inline int32_t MAX_TIME_START_TO_END_LEVEL = 10;
  static inline int32_t TIME_ADD_TO_TYPE_USER_DROP = 10;
  static inline int32_t TIME_MENU_CHECK_USER_WHAT_DOING = 10;
  static inline int32_t TIME_MAX_MENU_CHECK_TO_LEVEL_START = 10;
  /// The segment set-up of this run is done (cleared when fetched values arrive, so it runs again).
  static inline bool InitedDetectUser = false;

  // Segments.
  static constexpr int32_t TYPE_USER_ADS_1 = 3;
  static constexpr int32_t TYPE_USER_ADS_2 = 4;
  static constexpr int32_t TYPE_USER_FREE = 5;
  static constexpr int32_t TYPE_USER_FREE_2 = 6;
  /// Stored counters stop here.
  static constexpr int32_t kCounterCap = 715827882;
  static constexpr int32_t kTimeMenuCap = 9999999;

  // Segment state of this run (copies of the stored values, reloaded by the set-up).
  static inline int32_t TYPE_USER_NOW = 5;
  /// The remaining play-time budget in seconds.
  static inline int32_t COUNT_TIME_INGAME = 0;
  static inline bool isFirstCheckUserDone = false;
  static inline bool isFirstCheckDownTime = false;
  static inline int32_t countRewardedAds = 0;
  static inline int32_t countLevelStart_Sum = 0;
  static inline int32_t countLevelLose_Sum = 0;
  static inline int32_t countLevelWin_Sum = 0;
  static inline int32_t countLevelQuit_Sum = 0;
  static inline int32_t countLevelStart_E = 0;
  static inline int32_t countLevelLose_E = 0;
  static inline int32_t countLevelWin_E = 0;
  static inline int32_t countLevelQuit_E = 0;
  static inline bool isActiveTimeMenu = false;
  /// Seconds spent between levels.
  static inline int32_t countTimeMenu = 0;

  /// Preference-store key of the rating mark.
  static constexpr const char* kRateKey = "rate";

  /// Every field above back to its initial value (tests, and a fresh run).
  static void ResetToInitialValues();

  /// The preference store: the engine's global one unless a test gives its own.
  static engine::StoredSettings& Prefs();
  static inline engine::StoredSettings* prefsOverride = nullptr;
  /// Game time in seconds (the current world's, unless a test gives its own).
  static double GameTime();
  static inline double (*gameTimeOverride)() = nullptr;

  /// Stores "rate" = 1 and writes the preference store to disk.
  static void SetRate();
  /// The player is off to the store or the review sheet: no app-open ad on the way back.
  static void ActiveShowPopupRate();

  // Segments.
  /// Set-up of the segment state, once per configuration hand-over.
  static void FirstCheckTypeUser();
  /// The format switches and the two gaps from the segment; tells the ad controller.
  static void CheckSetActiveAds();
  /// After every earned reward.
  static void AddCountRewardedAds();
  static void AddCountLevelStartSum();
  static void AddCountLevelLoseSum();
  static void AddCountLevelWinSum();
  static void AddCountLevelQuitSum();
  /// Every 5 seconds of the ad controller's menu-time counter.
  static void UpdateTimeMenu(int32_t timeAdd);
  static void ActiveTimeMenu();
  static void CheckEndTimeMenu();
  static void CheckActionBuyView(int32_t countRewarded);
  static void CheckOutTimeBuyView();
  static void CheckEndLevelSum();
  static float ActiveCheckLevelWinRate();
  /// A grace extension of the budget: false when none is left.
  static bool AddCountCheckWait();
  static void Add_TimeIngameCheck(int32_t seconds);
  static void ResetCountLevelE();
  static void ResetCountCheckWait();
  static void SetFirstDetectTypeUser();

  // Stored segment values.
  static bool GetFirstSetupTypeUser();
  static void SetFirstSetupTypeUser();
  static bool GetFirstDetectTypeUser();
  static int32_t GetTypeUser();
  static void SetTypeUser(int32_t value);
  static int32_t GetCountTimeTypeUser();
  static void SetCountTimeTypeUser(int32_t value);
  static int32_t GetCountRewardedAds();
  static int32_t GetCountLevelStartSum();
  static int32_t GetCountLevelLoseSum();
  static int32_t GetCountLevelWinSum();
  static int32_t GetCountLevelQuitSum();
  static int32_t GetCountLevelStartE();
  static int32_t GetCountLevelLoseE();
  static int32_t GetCountLevelWinE();
  static int32_t GetCountLevelQuitE();
  static int32_t GetCountCheckWait();
  static int32_t GetCountCheckWaitSum();
  static bool GetActiveFirstDownTime();
  static void SetActiveFirstDownTime();

  // Currency totals (each addition is stored and reported to analytics).
  static void AddGoldSpent(int32_t amount, const std::string& where);
  static void AddGoldEarn(int32_t amount, const std::string& where);
  static void AddGemSpent(int32_t amount, const std::string& where);
  static void AddGemEarn(int32_t amount, const std::string& where);
  static void AddHintSpent(int32_t amount, int32_t level);
  static void AddHintEarn(int32_t amount, const std::string& where);
  static int32_t GetTotal(const std::string& key);

  // Sound and music switches.
  static bool GetSound();
  static void SetSound(bool on);
  static bool GetMusic();
  static void SetMusic(bool on);

  /// One line in the ad and tracking debug log (only while ACTIVE_DEBUG_LOG).
  static void DebugLog(const std::string& line);
};

}  // namespace Lumo
