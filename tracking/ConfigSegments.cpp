// Config: the ad audience segment. Earned rewards and a play-time budget that level attempts use
// up (judged against the recent win rate) move the segment; the segment switches the ad formats
// and the interstitial gaps. Everything persists in the preference store.
#include <algorithm>
#include <limits>

#include "ads/AdsController.h"
#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"
#include "tracking/Config.h"

namespace Lumo {
namespace {

// Decides which ad formats run and how long the interstitial gaps are, from a stored segment, a
// play-time budget in seconds and attempt counters. FirstCheckTypeUser must load the stored values
// into the static fields first. After that a level start marks the time, and a level end counts
// the attempt and charges its length to the budget. An empty budget sends control to
// CheckOutTimeBuyView, which grants extra time or lowers the segment, while a rewarded ad adds
// budget and can raise it through CheckActionBuyView. Both paths finish in CheckSetActiveAds,
// which turns the segment into switches and gaps for the ad controller.
constexpr const char* kFirstSetup = "qon_first_setup_type_user";
constexpr const char* kFirstDetect = "qon_first_detect_type_user";
constexpr const char* kTypeUser = "qon_type_user";
constexpr const char* kCountTime = "qon_count_time_type_user";
constexpr const char* kRewarded = "qon_count_rewarded_ads";
constexpr const char* kStartSum = "qon_count_level_start_sum";
constexpr const char* kLoseSum = "qon_count_level_lose_sum";
constexpr const char* kWinSum = "qon_count_level_win_sum";
constexpr const char* kQuitSum = "qon_count_level_quit_sum";
constexpr const char* kStartE = "qon_count_level_start_e";
constexpr const char* kLoseE = "qon_count_level_lose_e";
constexpr const char* kWinE = "qon_count_level_win_e";
constexpr const char* kQuitE = "qon_count_level_quit_e";
constexpr const char* kCheckWait = "qon_count_check_wait";
constexpr const char* kCheckWaitSum = "qon_count_check_wait_sum";
constexpr const char* kFirstDownTime = "active_first_down_time";

int32_t Get(const char* key, int32_t fallback = 0) { return Config::Prefs().GetInt(key, fallback); }

// Saves after each write, so a counter or segment change does not wait for a later save.
void Store(const char* key, int32_t value) {
  Config::Prefs().SetInt(key, value);
  Config::Prefs().Save();
}

/// Adds one to a stored counter unless it reached the cap; returns the stored value.
int32_t Increase(const char* key) {
  int32_t value = Get(key);
  // Stops at the cap without writing, so a full counter costs no save and cannot overflow.
  if (value <= Config::kCounterCap - 1) {
    value += 1;
    Store(key, value);
  }
  return value;
}

// The second operand is 64-bit so that a caller can pass a negated duration; the result is held
// within the 32-bit range instead of wrapping.
int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void SegmentError(int32_t segment) { engine::log::Error("ads", "ERROR  : {}", segment); }

}  // namespace

bool Config::GetFirstSetupTypeUser() { return Get(kFirstSetup) == 1; }
void Config::SetFirstSetupTypeUser() { Store(kFirstSetup, 1); }
bool Config::GetFirstDetectTypeUser() { return Get(kFirstDetect) == 1; }
int32_t Config::GetTypeUser() { return Get(kTypeUser, TYPE_USER_FREE); }
void Config::SetTypeUser(int32_t value) { Store(kTypeUser, value); }
int32_t Config::GetCountTimeTypeUser() { return Get(kCountTime); }
void Config::SetCountTimeTypeUser(int32_t value) { Store(kCountTime, value); }
int32_t Config::GetCountRewardedAds() { return Get(kRewarded); }
int32_t Config::GetCountLevelStartSum() { return Get(kStartSum); }
int32_t Config::GetCountLevelLoseSum() { return Get(kLoseSum); }
int32_t Config::GetCountLevelWinSum() { return Get(kWinSum); }
int32_t Config::GetCountLevelQuitSum() { return Get(kQuitSum); }
int32_t Config::GetCountLevelStartE() { return Get(kStartE); }
int32_t Config::GetCountLevelLoseE() { return Get(kLoseE); }
int32_t Config::GetCountLevelWinE() { return Get(kWinE); }
int32_t Config::GetCountLevelQuitE() { return Get(kQuitE); }
int32_t Config::GetCountCheckWait() { return Get(kCheckWait); }
int32_t Config::GetCountCheckWaitSum() { return Get(kCheckWaitSum); }
bool Config::GetActiveFirstDownTime() { return Get(kFirstDownTime) == 1; }
void Config::SetActiveFirstDownTime() { Store(kFirstDownTime, 1); }

// Loads the stored state once; later calls return at once until InitedDetectUser is cleared.
// RemoteConfigLoader clears it after copying fetched values, so the next call applies the new
// settings.
void Config::FirstCheckTypeUser() {
  if (InitedDetectUser) return;
  InitedDetectUser = true;
  isFirstCheckDownTime = GetActiveFirstDownTime();
  isFirstCheckUserDone = GetFirstDetectTypeUser();
  countRewardedAds = GetCountRewardedAds();
  countLevelStart_Sum = GetCountLevelStartSum();
  countLevelLose_Sum = GetCountLevelLoseSum();
  countLevelWin_Sum = GetCountLevelWinSum();
  countLevelQuit_Sum = GetCountLevelQuitSum();
  countLevelStart_E = GetCountLevelStartE();
  countLevelLose_E = GetCountLevelLoseE();
  countLevelWin_E = GetCountLevelWinE();
  countLevelQuit_E = GetCountLevelQuitE();
  if (GetFirstSetupTypeUser()) {
    TYPE_USER_NOW = GetTypeUser();
    COUNT_TIME_INGAME = GetCountTimeTypeUser();
  } else {
    // On the very first run the player starts as TYPE_USER_FREE with the configured first budget.
    // The setup flag is written last, after the segment and the budget it vouches for. Later runs
    // read those two back, so a changed TIME_FIRST_CHECK_TYPE_USER has no effect on a player
    // already set up.
    TYPE_USER_NOW = TYPE_USER_FREE;
    COUNT_TIME_INGAME = TIME_FIRST_CHECK_TYPE_USER;
    SetTypeUser(TYPE_USER_NOW);
    SetCountTimeTypeUser(COUNT_TIME_INGAME);
    SetFirstSetupTypeUser();
  }
  DebugLog("type user " + std::to_string(TYPE_USER_NOW) + ", budget " + std::to_string(COUNT_TIME_INGAME) + " s");
  // Runs last because it reads the segment and both first-check flags loaded above.
  CheckSetActiveAds();
}

void Config::CheckSetActiveAds() {
  // With segmentation off every format is on and the gaps are left alone, so the values copied
  // from the remote keys stay in force. With it on, the gaps are overwritten from the per-segment
  // settings.
  if (!ACTIVE_CHECK_TYPE_USER) {
    isActiveBanner = isActiveInter = isActiveAOA = isActiveAOA_Switch = isActiveVideoReward = true;
  } else if (!isFirstCheckUserDone) {
    isActiveBanner = isActiveInter = isActiveAOA = isActiveAOA_Switch = false;
    isActiveVideoReward = true;
    AdsController::CAPPING_TIME_INTER_BY_INTER_NOW = CAPPING_FREE_USER_TIME_INTER_BY_INTER;
    AdsController::CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW = CAPPING_FREE_USER_TIME_INTER_BY_REWARD;
  } else {
    isActiveBanner = isActiveAOA = isActiveAOA_Switch = isActiveVideoReward = true;
    double byInter = CAPPING_FREE_USER_TIME_INTER_BY_INTER;
    double byReward = CAPPING_FREE_USER_TIME_INTER_BY_REWARD;
    // The two ADS segments lose interstitials but still get their own gaps; FREE_2 keeps
    // interstitials with its own gaps, and any other segment uses the FREE ones.
    if (TYPE_USER_NOW == TYPE_USER_ADS_1 || TYPE_USER_NOW == TYPE_USER_ADS_2) {
      isActiveInter = false;
      byInter = CAPPING_ADS_USER_TIME_INTER_BY_INTER;
      byReward = CAPPING_ADS_USER_TIME_INTER_BY_REWARD;
    } else {
      isActiveInter = true;
      if (TYPE_USER_NOW == TYPE_USER_FREE_2) {
        byInter = CAPPING_FREE_2_USER_TIME_INTER_BY_INTER;
        byReward = CAPPING_FREE_2_USER_TIME_INTER_BY_REWARD;
      }
    }
    AdsController::CAPPING_TIME_INTER_BY_INTER_NOW = byInter;
    AdsController::CAPPING_TIME_INTER_BY_REWARD_VIDEO_NOW = byReward;
    // Banner and interstitials stay off until the budget has run out once, even if a rewarded ad
    // has already completed the first detection.
    if (!isFirstCheckDownTime) isActiveBanner = isActiveInter = false;
  }
  // Comes after the branches so that it overrides the banner choice of each of them, including the
  // state before first detection.
  if (ACTIVE_CHECK_TYPE_USER && ACTIVE_BANNER_ALWAY_TYPE_USER) isActiveBanner = true;
  AdsController::CheckActiveChangeTypeUser();
}

// Changes the field and the store together; the amount is added to whatever budget is left.
void Config::Add_TimeIngameCheck(int32_t seconds) {
  COUNT_TIME_INGAME = SaturatingAdd(COUNT_TIME_INGAME, seconds);
  SetCountTimeTypeUser(COUNT_TIME_INGAME);
}

// Clears the recent counters in memory and in the store; the lifetime sums are untouched, so the
// win rate can still fall back on them.
void Config::ResetCountLevelE() {
  countLevelStart_E = countLevelLose_E = countLevelWin_E = countLevelQuit_E = 0;
  for (const char* key : {kStartE, kLoseE, kWinE, kQuitE}) Store(key, 0);
}

void Config::ResetCountCheckWait() { Store(kCheckWait, 0); }

void Config::SetFirstDetectTypeUser() {
  Store(kFirstDetect, 1);
  isFirstCheckUserDone = true;
}

// A reward extends the budget, makes grace periods available again and starts a fresh win-rate
// window before the new count is judged. The lifetime grace count is not reset, so its limit still
// holds.
void Config::AddCountRewardedAds() {
  Add_TimeIngameCheck(SECOND_VIEW_REWARD_ADD);
  ResetCountCheckWait();
  ResetCountLevelE();
  countRewardedAds = Increase(kRewarded);
  CheckActionBuyView(countRewardedAds);
  Prefs().Save();
}

// Moves the segment by the lifetime number of rewarded ads. With thresholds 2 and 4, a FREE_2
// player goes to FREE at 1, to ADS_1 at 2 and to ADS_2 at 4. ADS_2 is the top and stays.
void Config::CheckActionBuyView(int32_t n) {
  const int32_t old = TYPE_USER_NOW;
  switch (old) {
    case TYPE_USER_FREE:
      if (n >= COUNT_VIEW_GET_ADS_2) {
        TYPE_USER_NOW = TYPE_USER_ADS_2;
      } else if (n >= COUNT_VIEW_GET_ADS_1) {
        TYPE_USER_NOW = n == 1 ? TYPE_USER_ADS_2 : TYPE_USER_ADS_1;
      }
      break;
    case TYPE_USER_ADS_1:
      if (n >= COUNT_VIEW_GET_ADS_2) TYPE_USER_NOW = TYPE_USER_ADS_2;
      break;
    case TYPE_USER_ADS_2:
      break;
    case TYPE_USER_FREE_2:
      if (n >= COUNT_VIEW_GET_ADS_2) {
        TYPE_USER_NOW = TYPE_USER_ADS_2;
      } else if (n >= COUNT_VIEW_GET_ADS_1) {
        TYPE_USER_NOW = TYPE_USER_ADS_1;
      } else {
        TYPE_USER_NOW = TYPE_USER_FREE;
      }
      break;
    default:
      // Ids from 1 to 7 without a case of their own keep their segment silently; only ids outside
      // that range are logged.
      if (old < 1 || old > 7) SegmentError(old);
      break;
  }
  if (TYPE_USER_NOW != old) SetTypeUser(TYPE_USER_NOW);
  // The flag must be set before CheckSetActiveAds, which would otherwise still apply the switches
  // of an undetected player.
  if (!isFirstCheckUserDone) SetFirstDetectTypeUser();
  CheckSetActiveAds();
}

void Config::AddCountLevelStartSum() {
  // The charge at the end of the attempt is measured from this moment.
  START_POINT_CHECK_TIME = static_cast<float>(GameTime());
  countLevelStart_Sum = Increase(kStartSum);
  countLevelStart_E = Increase(kStartE);
  CheckEndTimeMenu();
}

// The loss is counted before CheckEndLevelSum, so that the attempt just finished is part of the
// win rate if the budget runs out now. Wins and quits follow the same order.
void Config::AddCountLevelLoseSum() {
  countLevelLose_Sum = Increase(kLoseSum);
  countLevelLose_E = Increase(kLoseE);
  CheckEndLevelSum();
}

void Config::AddCountLevelWinSum() {
  countLevelWin_Sum = Increase(kWinSum);
  countLevelWin_E = Increase(kWinE);
  CheckEndLevelSum();
}

void Config::AddCountLevelQuitSum() {
  countLevelQuit_Sum = Increase(kQuitSum);
  countLevelQuit_E = Increase(kQuitE);
  CheckEndLevelSum();
}

void Config::CheckEndLevelSum() {
  const double t = GameTime();
  double d = t - START_POINT_CHECK_TIME;
  if (d > 0) {
    // One attempt is charged at most MAX_TIME_START_TO_END_LEVEL seconds, and fractions are
    // dropped. With a limit of 10 and a budget of 12, an attempt of 7.9 s takes 7 and leaves 5;
    // one of 45 s takes 10 and leaves 2.
    d = std::min(d, static_cast<double>(MAX_TIME_START_TO_END_LEVEL));
    COUNT_TIME_INGAME = SaturatingAdd(COUNT_TIME_INGAME, -static_cast<int64_t>(d));
    if (COUNT_TIME_INGAME <= 0) {
      // Set to zero before the check, because CheckOutTimeBuyView may add time and the addition
      // should not first pay off an overdraft. The budget is stored again below in either case.
      COUNT_TIME_INGAME = 0;
      CheckOutTimeBuyView();
    }
    SetCountTimeTypeUser(COUNT_TIME_INGAME);
  }
  // Moves the mark forward, so a second end without a start in between is charged only for the
  // time since this one.
  START_POINT_CHECK_TIME = static_cast<float>(t);
  ActiveTimeMenu();
}

// Gives wins divided by all finished attempts, from 0 to 1. It uses the recent counters once they
// hold enough attempts and the lifetime sums before that. With a minimum of 1, two recent wins and
// one loss give 2 / 3, about 0.67.
float Config::ActiveCheckLevelWinRate() {
  const int64_t m = int64_t{GetCountLevelLoseE()} + GetCountLevelWinE() + GetCountLevelQuitE();
  if (m < MAX_COUNT_LEVEL_CHECK_RATE_WIN_E) {
    const int32_t wins = GetCountLevelWinSum();
    // Also avoids dividing zero by zero when no attempt has been counted.
    if (wins == 0) return 0;
    const int64_t all = int64_t{GetCountLevelLoseSum()} + wins + GetCountLevelQuitSum();
    return static_cast<float>(wins) / static_cast<float>(all);
  }
  const int32_t wins = GetCountLevelWinE();
  if (wins == 0) return 0;
  return static_cast<float>(wins) / static_cast<float>(m);
}

// Tries to use one grace period and returns false when either limit is reached: the one since the
// last reset or the lifetime one. Success clears the recent counters, so the next verdict rests on
// attempts made during the grace period.
bool Config::AddCountCheckWait() {
  if (GetCountCheckWaitSum() >= MAX_COUNT_LEVEL_CHECK_RATE_WIN_SUM || GetCountCheckWait() >= MAX_COUNT_CHECK_WAIT) return false;
  Increase(kCheckWait);
  Increase(kCheckWaitSum);
  ResetCountLevelE();
  return true;
}

void Config::CheckOutTimeBuyView() {
  // Recorded before CheckSetActiveAds runs, since this flag is what lets banner and interstitials
  // come on.
  if (!isFirstCheckDownTime) {
    SetActiveFirstDownTime();
    isFirstCheckDownTime = true;
  }
  const float rate = ActiveCheckLevelWinRate();
  const int32_t old = TYPE_USER_NOW;
  // Keeps the segment and adds time if the win rate is above the threshold and a grace period is
  // left; otherwise drops it. The rate is tested first, so a low rate does not use up a grace
  // period. With a threshold of 0.6, a rate of exactly 0.6 drops.
  auto graceOr = [&](int32_t dropTo) {
    if (rate <= TILE_WIN_RATE_E) {
      TYPE_USER_NOW = dropTo;
    } else if (AddCountCheckWait()) {
      Add_TimeIngameCheck(TIME_ADD_WAIT_CHECK);
    } else {
      TYPE_USER_NOW = dropTo;
    }
  };
  switch (old) {
    case TYPE_USER_FREE:
      if (rate > TILE_WIN_RATE_E && AddCountCheckWait()) {
        Add_TimeIngameCheck(TIME_ADD_WAIT_CHECK);
      } else {
        TYPE_USER_NOW = TYPE_USER_FREE_2;
      }
      break;
    // FREE_2 is the lowest segment, so an empty budget changes nothing here; a rewarded ad is the
    // way out.
    case TYPE_USER_FREE_2:
      break;
    case TYPE_USER_ADS_1:
      graceOr(TYPE_USER_FREE);
      break;
    case TYPE_USER_ADS_2:
      graceOr(TYPE_USER_ADS_1);
      break;
    default:
      if (old < 1 || old > 7) SegmentError(old);
      break;
  }
  // A new segment begins with a clean win-rate window and fresh grace periods. Only a drop from an
  // ADS segment also brings extra budget; the move from FREE to FREE_2 leaves it at zero.
  if (TYPE_USER_NOW != old) {
    ResetCountLevelE();
    ResetCountCheckWait();
    SetTypeUser(TYPE_USER_NOW);
    if (old == TYPE_USER_ADS_1 || old == TYPE_USER_ADS_2) Add_TimeIngameCheck(TIME_ADD_TO_TYPE_USER_DROP);
  }
  if (!isFirstCheckUserDone) SetFirstDetectTypeUser();
  CheckSetActiveAds();
}

// Called when an attempt ends: restarts the menu time from zero and tells the ad controller.
// CheckEndTimeMenu undoes it at the next level start.
void Config::ActiveTimeMenu() {
  isActiveTimeMenu = true;
  countTimeMenu = 0;
  AdsController::ActiveCountTimeMenu();
}

void Config::UpdateTimeMenu(int32_t timeAdd) {
  if (!isActiveTimeMenu) return;
  // Saturates first and then caps, so a very large step ends at kTimeMenuCap instead of wrapping
  // to a negative time.
  countTimeMenu = std::min(SaturatingAdd(countTimeMenu, timeAdd), kTimeMenuCap);
}

void Config::CheckEndTimeMenu() {
  isActiveTimeMenu = false;
  countTimeMenu = 0;
  AdsController::EndCountTimeMenu();
}

}  // namespace Lumo
