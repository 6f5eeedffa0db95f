// The local stand-in for the second ad network and its consent SDK. Start-up, loads and events
// run on the stand-ins' clock and threads (detail::SdkRuntime), outcomes, settings and the log of
// calls are LocalAdScripting's, ads are shown on the AdScreen, and the app-state notifier follows
// the engine's pause.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "services/ads/Consent.h"
#include "services/ads/LocalAdScripting.h"
#include "services/ads/SecondNetwork.h"

namespace services {

/// Main thread only, except where a call says otherwise.
class LocalSecondNetwork : public engine::System, public SecondNetwork, public LocalAdScripting {
 public:
  explicit LocalSecondNetwork(engine::World& world);
  ~LocalSecondNetwork() override;
  static constexpr const char* kNetworkName = "LocalSecond";

  /// The app-state notifier: background on pause, foreground on resume.
  void OnAppPause(engine::World& world, bool paused) override;

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override;
  void Load(SecondFormat format, const std::string& adUnitId, const AdRequest& request, SecondLoadDone done) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) override;
  int SubscribeAppState(std::function<void(AppState)> onChange) override;
  void UnsubscribeAppState(int id) override;
  void OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) override;

  /// The collapsible banner is on screen, and opened expanded.
  bool BannerShowing() const;
  bool BannerExpanded() const;
  /// The ad inspector is open.
  bool InspectorOpen() const;
  void CloseInspector();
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
