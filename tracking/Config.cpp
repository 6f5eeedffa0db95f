// Config: initial values, the preference store and game time it works with, the rating mark,
// and the sound switches.
#include "tracking/Config.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/StoredSettings.h"

namespace Lumo {

// Repeats the initialisers in the header, so a new field or changed default must be edited in both
// places. It leaves the two test overrides and the stored preferences alone.
void Config::ResetToInitialValues() {
  ACTIVE_INTER_ADS = true;
  ENABLE_GMA_FLAG_GDPR = false;
  isCheckConnetNetwork = true;
  ACTIVE_DEBUG_LOG = false;
  ENABLE_BANNER_ACTIVE = true;
  ENABLE_AOA_ACTIVE = true;
  ENABLE_INTER_BACK_POPUP = false;
  FIRST_LOAD_ADS_DONE = false;
  TIME_INTER_AUTO_INGAME = 29;
  showInterOnPause = true;
  currLevel = 0;
  START_POINT_CHECK_TIME = 0;
  isActiveBanner = isActiveInter = isActiveAOA = isActiveAOA_Switch = isActiveVideoReward = true;
  ACTIVE_CHECK_TYPE_USER = true;
  ACTIVE_BANNER_ALWAY_TYPE_USER = true;
  CAPPING_FREE_USER_TIME_INTER_BY_INTER = CAPPING_FREE_USER_TIME_INTER_BY_REWARD = 10;
  CAPPING_ADS_USER_TIME_INTER_BY_INTER = CAPPING_ADS_USER_TIME_INTER_BY_REWARD = 10;
  CAPPING_FREE_2_USER_TIME_INTER_BY_INTER = CAPPING_FREE_2_USER_TIME_INTER_BY_REWARD = 10;
  COUNT_VIEW_GET_ADS_1 = 2;
  COUNT_VIEW_GET_ADS_2 = 4;
  SECOND_VIEW_REWARD_ADD = 10;
  LEVEL_FIRST_CHECK_TYPE_USER = 0;
  TIME_FIRST_CHECK_TYPE_USER = 10;
  MAX_COUNT_CHECK_WAIT = 1;
  TILE_WIN_RATE_E = 0.6f;
  MAX_COUNT_LEVEL_CHECK_RATE_WIN_E = 1;
  MAX_COUNT_LEVEL_CHECK_RATE_WIN_SUM = 2;
  TIME_ADD_WAIT_CHECK = MAX_TIME_START_TO_END_LEVEL = TIME_ADD_TO_TYPE_USER_DROP = 10;
  TIME_MENU_CHECK_USER_WHAT_DOING = TIME_MAX_MENU_CHECK_TO_LEVEL_START = 10;
  InitedDetectUser = false;
  TYPE_USER_NOW = TYPE_USER_FREE;
  COUNT_TIME_INGAME = 0;
  isFirstCheckUserDone = isFirstCheckDownTime = false;
  countRewardedAds = 0;
  countLevelStart_Sum = countLevelLose_Sum = countLevelWin_Sum = countLevelQuit_Sum = 0;
  countLevelStart_E = countLevelLose_E = countLevelWin_E = countLevelQuit_E = 0;
  isActiveTimeMenu = false;
  countTimeMenu = 0;
}

// The override is a plain pointer that Config does not own; it must outlive its use and be set
// back to null afterwards.
engine::StoredSettings& Config::Prefs() { return prefsOverride != nullptr ? *prefsOverride : engine::StoredSettings::Global(); }

// The override wins, then the current world's clock; with no world the time is 0, so callers need
// no check of their own.
double Config::GameTime() {
  if (gameTimeOverride != nullptr) return gameTimeOverride();
  engine::World* world = engine::World::Current();
  return world != nullptr ? world->Time().time : 0.0;
}

void Config::SetRate() {
  auto& prefs = Prefs();
  prefs.SetInt(kRateKey, 1);
  prefs.Save();
}

// Changes memory only, not the store: the flag is true again on the next run or after
// ResetToInitialValues.
void Config::ActiveShowPopupRate() { showInterOnPause = false; }

// Sound is on until the player chooses, since a missing key reads as 1; only a stored 1 counts as
// on.
bool Config::GetSound() { return Prefs().GetInt("sound", 1) == 1; }
void Config::SetSound(bool on) {
  Prefs().SetInt("sound", on ? 1 : 0);
  Prefs().Save();
}
// Unlike sound, music defaults to off: a missing key reads as 0.
bool Config::GetMusic() { return Prefs().GetInt("music", 0) == 1; }
void Config::SetMusic(bool on) {
  Prefs().SetInt("music", on ? 1 : 0);
  Prefs().Save();
}

// The line is passed as an argument, not as the format string, so braces inside it are not taken
// for placeholders.
void Config::DebugLog(const std::string& line) {
  if (ACTIVE_DEBUG_LOG) engine::log::Info("ads", "{}", line);
}

}  // namespace Lumo
