// The local stand-in for the ad-mediation SDK. Loads, start-up and reports run on the stand-ins'
// clock and threads (detail::SdkRuntime): the clock moves by each frame's real time, so a test
// steps the world to move it; every report that is due has reached the listener by the end of
// the frame. Outcomes, settings and the log of calls: LocalAdScripting. Ads are shown on the
// AdScreen.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "services/ads/LocalAdScripting.h"
#include "services/ads/MediationSdk.h"

namespace services {

/// Main thread only, except LoadAd and IsAdReady (any thread, as the real SDK's) and where a call
/// says otherwise.
class LocalMediationSdk : public engine::System, public MediationSdk, public LocalAdScripting {
 public:
  /// Reads its settings once and adds the console command `ads`.
  explicit LocalMediationSdk(engine::World& world);
  ~LocalMediationSdk() override;
  static constexpr const char* kNetworkName = "LocalMediation";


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

  /// The banner and the medium rectangle are on screen.
  bool BannerShowing() const;
  bool MRecShowing() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace services
