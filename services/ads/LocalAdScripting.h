// What tests and the console script on both stand-in ad networks, and what they show: the
// outcome queues and settings they share, the log of calls made to each, the ad on screen.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ads/LocalAdSettings.h"

namespace engine {
class World;
}

namespace services {

class AdScreen;
namespace detail {
class SdkRuntime;

/// A stand-in's record of the calls made to it, one line each, oldest first. Any thread.
class CallLog {
 public:
  void Add(std::string line);
  std::vector<std::string> Lines() const;
  void Clear();

 private:
  mutable std::mutex lock;  // guards lines
  std::vector<std::string> lines;
};

}  // namespace detail

/// Main thread only, except where a call says otherwise.
class LocalAdScripting {
 public:
  explicit LocalAdScripting(engine::World& world);

  /// The outcome of the next rewarded (interstitial) show on either network that has none queued
  /// before it.
  void QueueRewarded(RewardedOutcome outcome);
  void QueueInterstitial(InterstitialOutcome outcome);
  /// The outcome of the next load of any format on either network.
  void QueueLoad(LoadOutcome outcome);
  void ClearQueue();
  /// The settings both networks share (services.ads.*).
  const LocalAdSettings& Settings() const;
  void SetSettings(const LocalAdSettings& value);
  /// Every call made to this stand-in, one line each ("initialize", "load rewarded <id>", "show
  /// interstitial <id> <placement>", "show banner <id>" ...), oldest first. Any thread.
  std::vector<std::string> Calls() const { return callLog->Lines(); }
  void ClearCalls() { callLog->Clear(); }

  /// A full-screen ad is on screen (either network's).
  bool PanelShowing() const;
  /// Real seconds the ad on screen has left.
  double SecondsLeft() const;
  /// What the panel's close button does.
  void ClosePanel();
  /// Any thread. Reports due or running and not delivered yet (both networks').
  size_t ReportsPending() const;

 protected:
  detail::SdkRuntime& runtime;
  AdScreen& screen;
  std::shared_ptr<detail::CallLog> callLog = std::make_shared<detail::CallLog>();
};

}  // namespace services
