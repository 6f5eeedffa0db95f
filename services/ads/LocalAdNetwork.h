// The local stand-in for the ad network. A full-screen ad is a panel above everything that
// takes every pointer, freezes the game (time scale 0, the value it found put back when it
// closes) and sends the engine's pause events; it counts down real seconds and has a close
// button. The outcome of each request comes from a queue that tests and the console fill, else
// from the settings. Its reports come from a worker thread, as a real SDK's do, and each has
// reached the listener by the end of the frame it was sent in.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/System.h"
#include "services/ads/AdNetwork.h"
#include "services/ads/LocalAdSettings.h"
#include "services/ads/detail/AdPanel.h"
#include "services/ads/detail/CallbackThread.h"

namespace services {

/// Main thread only, except where a call says otherwise.
class LocalAdNetwork : public engine::System, public AdNetwork {
 public:
  /// Reads its settings once (services.ads.*) and adds the console command `ads`.
  explicit LocalAdNetwork(engine::World& world);
  ~LocalAdNetwork() override;

  /// Waits for the reports sent so far to reach the listener; the countdown runs on real time.
  void OnFrame(engine::World& world) override;

  void Initialize(const std::string& sdkKey, std::shared_ptr<AdNetworkListener> listener) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
  void ShowBanner(const std::string& adUnitId, int position) override;
  void HideBanner() override;

  /// The outcome of the next rewarded (interstitial) request that has none queued before it.
  void QueueRewarded(RewardedOutcome outcome);
  void QueueInterstitial(InterstitialOutcome outcome);
  void ClearQueue();
  const LocalAdSettings& Settings() const { return settings; }
  void SetSettings(const LocalAdSettings& value) { settings = value; }

  /// A full-screen ad is on screen.
  bool PanelShowing() const { return showing.has_value(); }
  /// Real seconds the ad on screen has left.
  double SecondsLeft() const;
  /// What the panel's close button does: the ad leaves the screen now, without a reward.
  void ClosePanel();
  bool BannerShowing() const;
  /// Any thread. Reports posted to the worker and not delivered yet.
  size_t ReportsPending() const { return reports.Pending(); }

 private:
  struct Showing {
    AdFormat format = AdFormat::Rewarded;
    std::string adUnitId;
    /// Real seconds since it appeared, and when it leaves by itself.
    double elapsed = 0;
    double closesAt = 0;
    /// It ends with the reward (a rewarded ad watched to its end).
    bool rewards = false;
    double timeScaleFound = 1;
    detail::AdPanel panel;
  };

  /// Takes the next outcome: the queue's front, else the setting.
  RewardedOutcome NextRewarded();
  InterstitialOutcome NextInterstitial();
  void Open(AdFormat format, const std::string& adUnitId, const std::string& placement, bool rewards, double closesAt);
  /// Takes the panel down; `rewarded`: the reward is reported before it leaves.
  void Close(bool rewarded);
  /// Posts one report to the worker, which hands it to the listener of that moment.
  void Report(void (*send)(AdNetworkListener&, AdFormat, const std::string&), AdFormat format, const std::string& adUnitId);
  void ShowCountdown();
  std::string ConsoleCommand(const std::vector<std::string>& args);

  engine::World& world;
  LocalAdSettings settings;
  std::deque<RewardedOutcome> rewardedQueue;
  std::deque<InterstitialOutcome> interstitialQueue;
  std::optional<Showing> showing;
  engine::Handle<engine::Node> banner;
  mutable std::mutex listenerLock;  // guards listener (the worker reads it)
  std::shared_ptr<AdNetworkListener> listener;
  // Last, so it stops before the rest goes.
  detail::CallbackThread reports;
};

}  // namespace services
