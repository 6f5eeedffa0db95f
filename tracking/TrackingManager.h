// The game's event tracking: level and ad events and a few user properties to the analytics
// service, ad events and ad revenue to the attribution service, and the retention values kept in
// the preference store. At start it starts the analytics service and, through it, the remote
// configuration. One lives in the boot scene's surviving group; instance() reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace services {
class AnalyticsService;
class AttributionService;
struct Parameter;
enum class DependencyStatus;
}  // namespace services

namespace Lumo {

class LocalCalendar;

/// Main thread only.
class TrackingManager : public engine::Component {
 public:
  /// The live tracker, else a detached one that keeps the counters and sends what needs no
  /// analytics start (scenes and tests without the boot scene).
  static TrackingManager& instance();
  static inline engine::Handle<TrackingManager> liveInstance;

  /// The analytics service reported its dependencies available.
  bool analyticsInitialized = false;
  static constexpr int32_t MAX_LEVEL_LOG = 300;
  /// The date source of the retention values (the system's unless a test gives its own).
  static inline const LocalCalendar* calendar = nullptr;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  /// The dependency check's answer, on the main thread.
  void OnDependencies(services::DependencyStatus status);
  void InitializeAnalytics();
  /// After a consent form closed.
  void ApplyConsentToAnalytics();
  void CheckRetent();
  /// True when this start is on a new day and a day had been stored before.
  bool CheckNewDay();

  // Level events (the segment counters move whatever the service state).
  void LogLevelStart(int32_t level);
  void LogLevelLose(int32_t level, int32_t timeSecond);
  void LogLevelReplay(int32_t level, int32_t timeSecond);
  void LogLevelQuit(int32_t level, int32_t timeSecond);
  void LogLevelWin(int32_t level, int32_t timeSecond);
  void SetLevelFailCount(int32_t level);
  int32_t GetLevelFailCount(int32_t level);

  // Ad events; `level` is Config::currLevel.
  void LogShowReward(const std::string& where, int32_t level);
  void LogRewarded(const std::string& where, int32_t level);
  void LogShowInter(const std::string& where, int32_t level);
  void LogInterDisplayed();
  void LogAppOpenDisplayed();
  void LogCallShowInter();
  void LogCallShowVR();
  void LogInterSuccLoaded();
  void LogVRSuccLoaded();
  void LogVRDisplayed();
  void LogBannerDisplayed();
  void LogMRECDisplayed();
  void LogNativeDisplayed();
  /// One paid impression (or batch).
  void LogValueAds(const std::string& ad_platform, const std::string& ad_source, const std::string& ad_unit_name,
                   const std::string& ad_format, double value, const std::string& currency, const std::string& placement,
                   const std::string& countryCode, const std::string& networkPlacement, const std::string& creativeIdentifier);

  // Events nothing in this game sends, kept for the analytics plan.
  void LogCheckPoint(int32_t idCheckPoint);
  void LogUseVacuum(int32_t pLevel);
  void LogUsePunch(int32_t pLevel);
  void LogUseBomb(int32_t pLevel);
  void LogUseSandGlass(int32_t pLevel);
  void LogUseFirework(int32_t pLevel);
  void LogUseAddTime(int32_t pLevel);
  void LogLevelKeyChallenge(int32_t pLevel);
  void LogPlayPinBall();
  void LogCheckPointPinBall(int32_t pLevel);
  void LogWinStreak(int32_t streak, int32_t pLevel);
  void LogLevelFactoryPass(int32_t pLevel);
  void LogSpentCoins(const std::string& where);

  /// A plain event with a name and no parameters, sent only once analytics is up.
  void LogEvent(const std::string& eventName);
  /// "Dead_checkpoint_" followed by the checkpoint id in decimal digits.
  static std::string DeadCheckpointEvent(int32_t checkPoint);
  /// The mediation platform's name sent as "ad_platform" (setting `services.mediationPlatform`).
  static std::string MediationPlatform();

  /// The services of the tracker's world (the current world for the detached tracker); null
  /// when there is no world.
  services::AnalyticsService* Analytics();
  services::AttributionService* Attribution();
  /// A fresh detached tracker (tests).
  static void ResetDetached();

 private:
  void SendAnalytics(std::string_view name, std::vector<services::Parameter> parameters);
  void SendAttribution(std::string_view name);
  void SendLevelLose(int32_t level, int32_t timeSecond, bool checkEvent);
  void SendAdEvent(std::string_view name, const std::string& where, int32_t level);
  void SendUse(std::string_view name, int32_t pLevel);
  engine::World* ServiceWorld();
};

}  // namespace Lumo
