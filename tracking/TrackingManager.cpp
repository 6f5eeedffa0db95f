// TrackingManager: start-up of analytics and the remote configuration, retention values, and
// the level, ad and revenue events.
#include "tracking/TrackingManager.h"

#include <charconv>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "ads/AdsController.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "framework/core/MainThreadDispatcher.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AttributionService.h"
#include "services/remoteconfig/RemoteConfigService.h"
#include "tracking/Config.h"
#include "tracking/LocalCalendar.h"
#include "tracking/RemoteConfigLoader.h"

namespace Lumo {
namespace {

using services::Parameter;

// Preference keys through which the tracker keeps its state between runs. Changing a string makes
// existing installs read the default instead, which restarts that counter or date. kFailCount is a
// prefix: the level number is appended, so level 7 uses "level_fail_count_7".
constexpr const char* kTimeFirstOpen = "time_first_open_game";
constexpr const char* kCacheRetent = "cache_retent_game";
constexpr const char* kCountDayPlay = "count_day_play_game";
constexpr const char* kDayCheck = "day_check_active";
constexpr const char* kYearCheck = "year_check_active";
constexpr const char* kCountDayActive = "count_day_active";
constexpr const char* kFailCount = "level_fail_count_";
constexpr const char* kLevelBest = "level_best";
constexpr const char* kCurrLevelComplete = "curr_level_complete";

// The accessor returns the owning pointer by reference so that ResetDetached can replace the
// object. The tracker is built on the first call.
std::unique_ptr<TrackingManager>& Detached() {
  static std::unique_ptr<TrackingManager> tracker = std::make_unique<TrackingManager>();
  return tracker;
}

// The override is looked up on every call, so a calendar set between two checks takes effect at
// once. It is a raw pointer that is not owned here, so it must outlive its use.
const LocalCalendar& Calendar() { return TrackingManager::calendar != nullptr ? *TrackingManager::calendar : LocalCalendar::System(); }

std::string LevelStr(int32_t level) { return "level_" + std::to_string(level); }

// The level goes out twice, as the bare number and as a label: level 7 gives "7" and "level_7".
std::vector<Parameter> AdParameters(const std::string& where, int32_t level) {
  return {{"level", std::to_string(level)}, {"placement", where}, {"level_str", LevelStr(level)}};
}

// Saves after every single write. Code that changes several keys together, such as CheckNewDay,
// calls SetInt itself and saves once.
void Store(const std::string& key, int32_t value) {
  Config::Prefs().SetInt(key, value);
  Config::Prefs().Save();
}

}  // namespace

// Looks up the live tracker on each call. A caller that keeps the returned reference stays with
// the detached tracker even after a live one is created, so fetch it anew for each use.
TrackingManager& TrackingManager::instance() {
  if (TrackingManager* live = liveInstance.Get()) return *live;
  return *Detached();
}

// Destroys the previous detached tracker, so references to it obtained earlier from instance()
// become dangling.
void TrackingManager::ResetDetached() { Detached() = std::make_unique<TrackingManager>(); }

void TrackingManager::OnCreate() {
  // The first tracker created wins. A later one destroys itself and leaves liveInstance untouched.
  if (TrackingManager* live = liveInstance.Get(); live != nullptr && live != this) {
    Destroy();
    return;
  }
  liveInstance = this;
  GetWorld().KeepAcrossScenes(&GetNode());
}

void TrackingManager::OnDestroyed() {
  // Only the registered tracker clears the handle; without the check, a duplicate being destroyed
  // would unregister the live one.
  if (liveInstance.Get() == this) liveInstance = nullptr;
}

void TrackingManager::OnStart() {
  // Keeps a duplicate that OnCreate has rejected from starting the services a second time.
  if (liveInstance.Get() != this) return;
  // The callbacks below capture a handle rather than `this`, because the dependency answer may
  // arrive after the tracker is gone. Get() then gives null and the answer is dropped.
  engine::Handle<TrackingManager> self(this);
  if (services::AnalyticsService* analytics = Analytics()) {
    analytics->CheckAndFixDependencies([self](services::DependencyStatus status) {
      // Moves the answer to the main thread, the only one this class may be used on. The handle is
      // resolved there, inside the queued task, not when the service calls back.
      MainThreadDispatcher::Enqueue([self, status] {
        if (TrackingManager* t = self.Get()) t->OnDependencies(status);
      });
    });
  }
  // Attribution starts without waiting for the analytics dependency check, so its events do not
  // depend on that answer.
  if (services::AttributionService* attribution = Attribution()) attribution->StartAdRevenue();
}

void TrackingManager::OnDependencies(services::DependencyStatus status) {
  if (status == services::DependencyStatus::Available) {
    engine::log::Info("startup", "analytics: ready");
    InitializeAnalytics();
    return;
  }
  // In this branch analyticsInitialized stays as it was, and the remote configuration, day check
  // and retention check are not run from here.
  engine::log::Info("startup", "analytics: unavailable");
  AdsController::ActiveWaitFetchConfig();
  if (services::AnalyticsService* analytics = Analytics()) analytics->SetUserId(norvo::NDeviceInfoRepo::DeviceId());
  engine::log::Error("tracking", "analytics dependencies unavailable: {}", services::DependencyStatusName(status));
}

void TrackingManager::InitializeAnalytics() {
  // Opens the gate in SendAnalytics. Events logged before this point have been dropped, not
  // queued.
  analyticsInitialized = true;
  // Without a world only the remote configuration is skipped; the day and retention checks below
  // still run.
  if (engine::World* world = ServiceWorld()) RemoteConfigLoader::Instance().InitializeRemoteConfig(services::RemoteConfigShared(*world));
  CheckNewDay();
  CheckRetent();
}

void TrackingManager::ApplyConsentToAnalytics() {
  if (!analyticsInitialized) return;
  if (services::AnalyticsService* analytics = Analytics()) analytics->SetConsent({true, true});
}

// Computes the days since first open and reports them only when they exceed the highest value
// cached so far. With a first open on 1 March and a cached 0, a start on 4 March gives retention 3
// and raises the played-days count by one; a second start that day finds 3 cached and returns
// early.
void TrackingManager::CheckRetent() {
  auto& prefs = Config::Prefs();
  services::AnalyticsService* analytics = Analytics();
  const LocalCalendar& cal = Calendar();
  const auto today = cal.Today();
  // The date is kept as text because it is a 64-bit value. The default "-1" parses to a negative
  // number, which leads to the first-open branch below.
  const std::string stored = prefs.GetString(kTimeFirstOpen, "-1");
  int64_t firstOpen = 0;
  const auto [end, err] = std::from_chars(stored.data(), stored.data() + stored.size(), firstOpen);
  int32_t retention = 0;
  // Both conditions are needed: err catches empty, non-numeric and overflowing text, while the end
  // check catches trailing characters such as "123x". The stored text is left as it is.
  if (err != std::errc{} || end != stored.data() + stored.size()) {
    engine::log::Error("tracking", "{} is not a number; retention counts as 0", kTimeFirstOpen);
  } else if (firstOpen < 0) {
    // Stores today's midnight rather than the current moment. Retention stays 0 on this first run,
    // which still passes the cache test below because the cache defaults to -1.
    prefs.SetString(kTimeFirstOpen, std::to_string(LocalCalendar::FileTimeFromUtc(cal.MidnightUtc(today))));
    prefs.Save();
    if (analytics != nullptr) analytics->SetUserProperty("level", "1");
  } else {
    // Calendar days between the two local dates: a clock change in between loses no day.
    const int64_t days = LocalCalendar::DaysBetween(cal.DateAt(LocalCalendar::UtcFromFileTime(firstOpen)), today);
    // Checks the range before the cast, since a damaged but parsable date could give a day count
    // that does not fit in 32 bits.
    if (days > std::numeric_limits<int32_t>::max() || days < std::numeric_limits<int32_t>::min()) {
      engine::log::Error("tracking", "{} is out of range; retention counts as 0", kTimeFirstOpen);
    } else {
      retention = static_cast<int32_t>(days);
    }
  }
  // A clock set back gives a smaller or negative retention and ends here too, so neither the cache
  // nor the played-days count goes down or counts a day twice.
  if (prefs.GetInt(kCacheRetent, -1) >= retention) return;
  Store(kCacheRetent, retention);
  if (analytics != nullptr) analytics->SetUserProperty("retent_type", std::to_string(retention));
  const int32_t count = prefs.GetInt(kCountDayPlay, 0) + 1;
  Store(kCountDayPlay, count);
  if (analytics != nullptr) analytics->SetUserProperty("days_played", std::to_string(count));
}

// Counts active days, at most once for consecutive starts on the same date. The first run ever
// also stores the date and counts a day, yet returns false because no earlier day existed.
bool TrackingManager::CheckNewDay() {
  auto& prefs = Config::Prefs();
  const auto today = Calendar().Today();
  const int32_t dayOfYear = LocalCalendar::DayOfYear(today);
  const int32_t year = static_cast<int32_t>(today.year());
  const int32_t storedDay = prefs.GetInt(kDayCheck, -1);
  // The year too: the same day of another year is a new day.
  if (storedDay == dayOfYear && prefs.GetInt(kYearCheck, -1) == year) return false;
  // Day, year and count are set together and saved once.
  prefs.SetInt(kDayCheck, dayOfYear);
  prefs.SetInt(kYearCheck, year);
  const int32_t count = prefs.GetInt(kCountDayActive, 0) + 1;
  prefs.SetInt(kCountDayActive, count);
  prefs.Save();
  Config::DebugLog("days active: " + std::to_string(count));
  // Uses the value read before the overwrite; reading the key again here would always find today's
  // day.
  return storedDay != -1;
}

void TrackingManager::SetLevelFailCount(int32_t level) {
  const int32_t count = GetLevelFailCount(level);
  // Stops counting at the largest int32_t, because adding one to it would be signed overflow.
  if (count < std::numeric_limits<int32_t>::max()) Store(kFailCount + std::to_string(level), count + 1);
}

int32_t TrackingManager::GetLevelFailCount(int32_t level) { return Config::Prefs().GetInt(kFailCount + std::to_string(level), 0); }

// The level is part of the first event's name and a parameter of the second: level 12 sends
// "checkpoint_level_12" and then "level_start".
void TrackingManager::LogLevelStart(int32_t level) {
  Config::AddCountLevelStartSum();
  SendAnalytics("checkpoint_level_" + std::to_string(level), {});
  SendAnalytics("level_start", {{"level", std::to_string(level)}, {"level_str", LevelStr(level)}});
}

void TrackingManager::SendLevelLose(int32_t level, int32_t timeSecond, bool checkEvent) {
  // The count is raised before it is read, so failcount includes this loss: the first failure of a
  // level sends 1.
  SetLevelFailCount(level);
  const int64_t failcount = GetLevelFailCount(level);
  if (checkEvent) {
    // Times and counts are widened to int64_t so they are passed as integers, while the level is
    // sent as text.
    SendAnalytics("check_level_Lose_" + std::to_string(level), {{"time", int64_t{timeSecond}}, {"failcount", failcount}});
  }
  SendAnalytics("level_fail", {{"level", std::to_string(level)}, {"failcount", failcount}, {"level_str", LevelStr(level)}});
}

void TrackingManager::LogLevelLose(int32_t level, int32_t timeSecond) {
  Config::AddCountLevelLoseSum();
  SendLevelLose(level, timeSecond, true);
}

// A replay adds to the quit counter and also raises the level's fail count. The per-level check
// event is limited to MAX_LEVEL_LOG: level 300 still sends it, level 301 sends only "level_fail".
// LogLevelLose has no such limit.
void TrackingManager::LogLevelReplay(int32_t level, int32_t timeSecond) {
  Config::AddCountLevelQuitSum();
  SendLevelLose(level, timeSecond, level <= MAX_LEVEL_LOG);
}

void TrackingManager::LogLevelQuit(int32_t level, int32_t timeSecond) { LogLevelReplay(level, timeSecond); }

void TrackingManager::LogLevelWin(int32_t level, int32_t timeSecond) {
  Config::AddCountLevelWinSum();
  auto& prefs = Config::Prefs();
  // Only a win beyond the highest completed level moves the stored value. With 12 stored, winning
  // level 9 sends just the completion event, while winning 13 stores 13. The store is updated even
  // when analytics is not up.
  if (prefs.GetInt(kCurrLevelComplete, 0) < level) {
    Store(kCurrLevelComplete, level);
    if (analyticsInitialized) {
      if (services::AnalyticsService* analytics = Analytics()) analytics->SetUserProperty("level", std::to_string(Config::currLevel + 1));
    }
  }
  SendAnalytics("level_complete",
                {{"level", std::to_string(level)}, {"timeplayed", int64_t{timeSecond}}, {"level_str", LevelStr(level)}});
  if (prefs.GetInt(kLevelBest, 0) < level) Store(kLevelBest, level);
}

void TrackingManager::SendAdEvent(std::string_view name, const std::string& where, int32_t level) {
  Config::DebugLog(fmt::format("{} where={} level={}", name, where, level));
  SendAnalytics(name, AdParameters(where, level));
}

// Reports to both services. The attribution event goes out even while the analytics one is held
// back by analyticsInitialized.
void TrackingManager::LogShowReward(const std::string& where, int32_t level) {
  SendAdEvent("rv_show", where, level);
  SendAttribution("af_rewarded_show");
}

// Goes to analytics only, unlike LogShowReward.
void TrackingManager::LogRewarded(const std::string& where, int32_t level) { SendAdEvent("rewarded_video_show", where, level); }

void TrackingManager::LogShowInter(const std::string& where, int32_t level) {
  SendAdEvent("interstitial_show", where, level);
  SendAttribution("af_inters_show");
}

void TrackingManager::LogInterDisplayed() {
  Config::DebugLog("LogInterDisplayed");
  SendAttribution("af_inters_displayed");
}

void TrackingManager::LogAppOpenDisplayed() {
  Config::DebugLog("LogAppOpenDisplayed");
  SendAttribution("af_appopen_displayed");
}

void TrackingManager::LogCallShowInter() { Config::DebugLog("LogCallShowInter"); }
void TrackingManager::LogCallShowVR() { Config::DebugLog("LogCallShowVR"); }
void TrackingManager::LogInterSuccLoaded() { Config::DebugLog("LogInterSuccLoaded"); }
void TrackingManager::LogVRSuccLoaded() { Config::DebugLog("LogVRSuccLoaded"); }
void TrackingManager::LogVRDisplayed() { Config::DebugLog("LogVRDisplayed"); }
void TrackingManager::LogBannerDisplayed() { SendAttribution("af_banner_displayed"); }
void TrackingManager::LogMRECDisplayed() { SendAttribution("af_mrec_displayed"); }
void TrackingManager::LogNativeDisplayed() { SendAttribution("af_native_displayed"); }

void TrackingManager::LogValueAds(const std::string& ad_platform, const std::string& ad_source, const std::string& ad_unit_name,
                                  const std::string& ad_format, double value, const std::string& currency,
                                  const std::string& placement, const std::string& /*countryCode*/,
                                  const std::string& /*networkPlacement*/, const std::string& /*creativeIdentifier*/) {
  // One parameter list serves both event names below. It is const and SendAnalytics takes its list
  // by value, so each call sends its own copy.
  const std::vector<Parameter> impression{{"ad_platform", ad_platform}, {"ad_source", ad_source},
                                          {"ad_unit_name", ad_unit_name}, {"ad_format", ad_format},
                                          {"value", value},             {"currency", currency}};
  SendAnalytics("ad_impression", impression);
  SendAnalytics("ad_impression_abi", impression);
  services::AttributionService* attribution = Attribution();
  // Analytics has already been handled here, so a missing world ends only the attribution part.
  if (attribution == nullptr) return;
  // The attribution record names the platform from the settings, whereas the analytics events
  // above carry the caller's ad_platform.
  const std::string platform = MediationPlatform();
  services::AdRevenue record;
  record.network = ad_source;
  record.mediation = platform;
  record.revenue = value;
  record.currency = "USD";
  // The extra fields are text, so the value is formatted as the shortest decimal that reads back
  // the same: 0.0125 becomes "0.0125". The numeric amount travels in record.revenue.
  record.extra = {{"ad_platform", platform}, {"ad_source", ad_source},       {"ad_unit_name", ad_unit_name},
                  {"ad_format", ad_format},  {"placement", placement},       {"value", fmt::format("{}", value)},
                  {"currency", "USD"}};
  attribution->LogAdRevenue(record);
}

void TrackingManager::LogCheckPoint(int32_t idCheckPoint) {
  services::AnalyticsService* analytics = Analytics();
  if (analytics == nullptr) return;
  // Pads single digits to two places: 7 gives "checkpoint_07" and 12 gives "checkpoint_12".
  analytics->LogEvent((idCheckPoint < 10 ? "checkpoint_0" : "checkpoint_") + std::to_string(idCheckPoint));
}

// These events write the level as "lv_7", unlike the bare "7" of the level events.
void TrackingManager::SendUse(std::string_view name, int32_t pLevel) { SendAnalytics(name, {{"level", "lv_" + std::to_string(pLevel)}}); }
void TrackingManager::LogUseVacuum(int32_t pLevel) { SendUse("use_vacuum", pLevel); }
void TrackingManager::LogUsePunch(int32_t pLevel) { SendUse("use_punch", pLevel); }
void TrackingManager::LogUseBomb(int32_t pLevel) { SendUse("use_bomb", pLevel); }
void TrackingManager::LogUseSandGlass(int32_t pLevel) { SendUse("use_sandglass", pLevel); }
void TrackingManager::LogUseFirework(int32_t pLevel) { SendUse("use_firework", pLevel); }
void TrackingManager::LogUseAddTime(int32_t pLevel) { SendUse("use_addtime", pLevel); }
void TrackingManager::LogLevelKeyChallenge(int32_t pLevel) { SendAnalytics("key_challenge_" + std::to_string(pLevel), {}); }
void TrackingManager::LogPlayPinBall() { SendAnalytics("play_pin_ball", {}); }
void TrackingManager::LogCheckPointPinBall(int32_t pLevel) { SendAnalytics("stage_pinball_" + std::to_string(pLevel), {}); }
void TrackingManager::LogWinStreak(int32_t streak, int32_t pLevel) {
  // The streak is part of the event name and the level a parameter: streak 3 at level 20 sends
  // "win_streak_3" with "lv_20". The temporary string lives until SendUse returns, so the view
  // passed to it stays valid.
  SendUse("win_streak_" + std::to_string(streak), pLevel);
}
void TrackingManager::LogLevelFactoryPass(int32_t pLevel) { SendAnalytics("factory_pass_level_" + std::to_string(pLevel), {}); }
void TrackingManager::LogSpentCoins(const std::string& where) { SendAnalytics("spent_coin", {{"placement", where}}); }

void TrackingManager::LogEvent(const std::string& eventName) { SendAnalytics(eventName, {}); }

std::string TrackingManager::DeadCheckpointEvent(int32_t checkPoint) { return "Dead_checkpoint_" + std::to_string(checkPoint); }

std::string TrackingManager::MediationPlatform() {
  return engine::GameSettings::Global().GetString("tracking.mediationPlatform", "mediation");
}

// Common gate for events that must wait for analytics: before initialization, or without a world,
// the event is discarded.
void TrackingManager::SendAnalytics(std::string_view name, std::vector<Parameter> parameters) {
  if (!analyticsInitialized) return;
  if (services::AnalyticsService* analytics = Analytics()) analytics->LogEvent(name, std::move(parameters));
}

// Has no gate like the one in SendAnalytics; only a missing world stops the event.
void TrackingManager::SendAttribution(std::string_view name) {
  if (services::AttributionService* attribution = Attribution()) attribution->LogEvent(name);
}

// A tracker attached to a node uses that node's world, even if another one is current. The
// detached tracker has no node and falls back to the current world, which may be null.
engine::World* TrackingManager::ServiceWorld() {
  if (engine::Node* node = NodeOrNull()) return &node->GetWorld();
  return engine::World::Current();
}

// Looked up afresh on each call rather than cached, so the detached tracker follows a change of
// the current world.
services::AnalyticsService* TrackingManager::Analytics() {
  engine::World* world = ServiceWorld();
  return world != nullptr ? &services::AnalyticsOf(*world) : nullptr;
}

services::AttributionService* TrackingManager::Attribution() {
  engine::World* world = ServiceWorld();
  return world != nullptr ? &services::AttributionOf(*world) : nullptr;
}

}  // namespace Lumo
