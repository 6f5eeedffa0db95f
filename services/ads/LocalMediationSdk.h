// The local stand-in for the ad-mediation SDK. Loads, start-up and reports run on the stand-ins'
// clock and threads (detail::SdkRuntime): the clock moves by each frame's real time, so a test
// steps the world to move it; every report that is due has reached the listener by the end of
// the frame. Outcomes come from queues that tests and the console (`ads`) fill, else from the
// settings services.ads.*. Ads are shown on the AdScreen. Every call is written to a log.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "services/ads/LocalAdSettings.h"
#include "services/ads/MediationSdk.h"

namespace services {

/// Main thread only, except LoadAd and IsAdReady (any thread, as the real SDK's) and where a call
/// says otherwise.
class LocalMediationSdk : public engine::System, public MediationSdk {
 public:
  /// Reads its settings once and adds the console command `ads`.
  explicit LocalMediationSdk(engine::World& world);
  ~LocalMediationSdk() override;
  static constexpr const char* kNetworkName = "LocalMediation";

  /// Banner and medium-rectangle refreshes on the stand-ins' clock.
  void OnFrame(engine::World& world) override;

  void SetListener(std::shared_ptr<MediationListener> listener) override;
  bool Initialize(const std::string& sdkKey) override;
  bool IsInitialized() const override;
  MediationConfiguration Configuration() const override;
  void LoadAd(MediationFormat format, const std::string& adUnitId) override;
  bool IsAdReady(MediationFormat format, const std::string& adUnitId) const override;
  void ShowAd(MediationFormat format, const std::string& adUnitId, const std::string& placement) override;
  void CreateBanner(const std::string& adUnitId, int position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color colour) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void CreateMRec(const std::string& adUnitId, int position) override;
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string& adUnitId) override;

  // Scripting, for tests and the console.
  /// The outcome of the next rewarded (interstitial) show that has none queued before it.
  void QueueRewarded(RewardedOutcome outcome);
  void QueueInterstitial(InterstitialOutcome outcome);
  /// The outcome of the next load of any format.
  void QueueLoad(LoadOutcome outcome);
  void ClearQueue();
  /// The settings both networks share (services.ads.*).
  const LocalAdSettings& Settings() const;
  void SetSettings(const LocalAdSettings& value);
  /// Every call made, one line each ("initialize", "load rewarded <id>", "show interstitial <id>
  /// <placement>", "banner show <id>" ...), oldest first.
  std::vector<std::string> Calls() const;
  void ClearCalls();

  /// A full-screen ad is on screen (either network's).
  bool PanelShowing() const;
  /// Real seconds the ad on screen has left.
  double SecondsLeft() const;
  /// What the panel's close button does.
  void ClosePanel();
  bool BannerShowing() const;
  bool MRecShowing() const;
  /// Any thread. Reports due or running and not delivered yet.
  size_t ReportsPending() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace services
