// The local stand-in for the second ad network and its consent SDK. Start-up, loads and events
// run on the stand-ins' clock and threads (detail::SdkRuntime), outcomes come from the shared
// settings services.ads.* or from a queue of its own, ads are shown on the AdScreen, the app-state
// notifier follows the engine's pause, and every call is written to a log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "services/ads/Consent.h"
#include "services/ads/LocalAdSettings.h"
#include "services/ads/SecondNetwork.h"

namespace services {

/// Main thread only, except where a call says otherwise.
class LocalSecondNetwork : public engine::System, public SecondNetwork {
 public:
  explicit LocalSecondNetwork(engine::World& world);
  ~LocalSecondNetwork() override;
  static constexpr const char* kNetworkName = "LocalSecond";

  /// Banner refreshes on the stand-ins' clock.
  void OnFrame(engine::World& world) override;
  /// The app-state notifier: background on pause, foreground on resume.
  void OnAppPause(engine::World& world, bool paused) override;

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override;
  void Load(SecondFormat format, const std::string& adUnitId, const AdRequest& request, SecondLoadDone done) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;
  int SubscribeAppState(std::function<void(AppState)> onChange) override;
  void UnsubscribeAppState(int id) override;
  void OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) override;

  // Scripting, for tests.
  void QueueRewarded(RewardedOutcome outcome);
  void QueueInterstitial(InterstitialOutcome outcome);
  void QueueLoad(LoadOutcome outcome);
  void ClearQueue();
  /// The settings both networks share (services.ads.*).
  const LocalAdSettings& Settings() const;
  void SetSettings(const LocalAdSettings& value);
  std::vector<std::string> Calls() const;
  void ClearCalls();
  /// The full-screen ad on screen (either network's), as on LocalMediationSdk.
  bool PanelShowing() const;
  void ClosePanel();
  /// The collapsible banner is on screen, and opened expanded.
  bool BannerShowing() const;
  bool BannerExpanded() const;
  /// The ad inspector is open.
  bool InspectorOpen() const;
  void CloseInspector();
  /// Any thread. Reports due or running and not delivered yet.
  size_t ReportsPending() const;

  /// The stand-in's state, shared with the ads and banner views it hands out.
  class Impl;

 private:
  std::shared_ptr<Impl> impl;
};

/// The consent SDK's local stand-in. The information request finds the form required unless the
/// setting `services.consent.required` is false or an answer is stored. The form is two buttons
/// on screen ("btnConsentAgree", "btnConsentDisagree"), answered by the person, or in headless
/// runs by the ScriptedUser. The answer is stored in the engine's stored settings under
/// "services.consent.status" and "services.consent.personalised", so the form asks once.
class LocalConsent : public engine::System, public ConsentInformation {
 public:
  explicit LocalConsent(engine::World& world);
  ~LocalConsent() override;

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  bool CanRequestAds() const override;
  ConsentStatus Status() const override;
  bool PersonalisedAllowed() const override;
  void Reset() override;

  /// How the next information request ends: answered, with an error, or never (a silent SDK).
  enum class RequestScript { Answer, Error, Silent };
  void ScriptNextRequest(RequestScript script);
  /// The consent form is on screen.
  bool FormShowing() const;
  /// What the form's buttons do.
  void AnswerForm(bool personalised);
  std::vector<std::string> Calls() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace services
