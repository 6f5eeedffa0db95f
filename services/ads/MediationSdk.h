// The ad-mediation SDK as the game's mediation adapter sees it: started with its SDK key, it
// loads and shows interstitial, rewarded and app-open ads by ad unit id, keeps a banner and a
// medium rectangle on screen, and reports everything through a listener on threads of its own,
// never the caller's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace services {

enum class MediationFormat { Interstitial, Rewarded, AppOpen, Banner, MRec };

/// "interstitial", "rewarded", "app_open", "banner", "mrec".
std::string_view MediationFormatName(MediationFormat format);

/// What a callback knows about one ad.
struct MediationAdInfo {
  std::string adUnitId;
  MediationFormat format = MediationFormat::Interstitial;
  /// The network inside the mediation that served it.
  std::string networkName;
  /// The placement the ad was shown for ("" before it is shown).
  std::string placement;
  /// What the impression paid, in US dollars (revenue callbacks only).
  double revenue = 0;
  /// Served without personalisation (the stored consent answer is not 1).
  bool nonPersonalised = true;
};

struct MediationError {
  /// Negative as the SDK's codes are: -5001 no fill, -1 internal, -23 already showing, -24 not ready,
  /// -1001 time-out (no answer).
  int code = 0;
  std::string message;
};

/// What the SDK reports once it is ready.
struct MediationConfiguration {
  /// Whether the SDK reads the player's consent as given (stored consent answer 1).
  bool consentGiven = false;
  std::string countryCode;
};

/// What the SDK reports. Called on the SDK's threads: the reports of one ad unit on one thread and
/// in the order they happen (loaded, displayed, revenue, reward, hidden), different ad units
/// possibly at once on different threads. A listener records what it needs and hands the rest to
/// the main thread.
class MediationListener {
 public:
  virtual ~MediationListener() = default;
  /// The SDK finished its start-up.
  virtual void OnSdkInitialized(const MediationConfiguration& configuration) { (void)configuration; }
  virtual void OnAdLoaded(const MediationAdInfo& ad) { (void)ad; }
  /// No fill, an error, or no answer within the SDK's time-out.
  virtual void OnAdLoadFailed(MediationFormat format, const std::string& adUnitId, const MediationError& error) {
    (void)format, (void)adUnitId, (void)error;
  }
  virtual void OnAdDisplayed(const MediationAdInfo& ad) { (void)ad; }
  /// Not ready, or another full-screen ad is on screen.
  virtual void OnAdDisplayFailed(const MediationAdInfo& ad, const MediationError& error) { (void)ad, (void)error; }
  /// A full-screen ad left the screen.
  virtual void OnAdHidden(const MediationAdInfo& ad) { (void)ad; }
  /// A paid impression: each full-screen ad once after it is displayed, a banner or medium
  /// rectangle once per refresh while it is shown.
  virtual void OnAdRevenuePaid(const MediationAdInfo& ad) { (void)ad; }
  /// A rewarded ad was watched to its end; comes before that ad's OnAdHidden.
  virtual void OnUserRewarded(const MediationAdInfo& ad) { (void)ad; }
};

/// Main thread only, except LoadAd and IsAdReady, which any thread may call (a listener reloads
/// from inside its callbacks); every outcome comes through the listener.
class MediationSdk {
 public:
  virtual ~MediationSdk() = default;
  /// Reports go to `listener` from now on (null: nowhere). Set it before Initialize.
  virtual void SetListener(std::shared_ptr<MediationListener> listener) = 0;
  /// Starts the SDK. The key must be 86 letters, digits, '-' or '_' (IsWellFormedSdkKey):
  /// otherwise the SDK stays stopped, reports nothing and this returns false (the caller names
  /// the setting the key came from). OnSdkInitialized follows a little later. Ads are served
  /// personalised only while the stored consent answer (the engine's stored settings, under the
  /// key the setting `ads.consentKey` names) is 1.
  virtual bool Initialize(const std::string& sdkKey) = 0;
  /// The SDK has finished its start-up.
  virtual bool IsInitialized() const = 0;
  /// What the SDK read at start-up (consent, country).
  virtual MediationConfiguration Configuration() const = 0;

  /// Interstitial, rewarded and app-open ads. A load before the SDK is ready, or of an empty or
  /// malformed id, fails (OnAdLoadFailed); a load while one of the unit is running is ignored. A loaded ad stays ready until it is shown.
  virtual void LoadAd(MediationFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(MediationFormat format, const std::string& adUnitId) const = 0;
  /// Shows the ready ad for `placement`: displayed, revenue, (rewarded, watched to the end) the
  /// reward, hidden; or display failed when none is ready or a full-screen ad is already up.
  virtual void ShowAd(MediationFormat format, const std::string& adUnitId, const std::string& placement) = 0;

  /// Banner positions: 0 top-left, 1 top-centre, 2 top-right, 3 centred, 4 centre-left,
  /// 5 centre-right, 6 bottom-left, 7 bottom-centre, 8 bottom-right.
  /// Creating a banner starts its loads (OnAdLoaded once loaded, then a refresh now and then); it
  /// is on screen only between ShowBanner and HideBanner.
  virtual void CreateBanner(const std::string& adUnitId, int position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
  virtual void SetBannerPlacement(const std::string& adUnitId, const std::string& placement) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color colour) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  /// The medium rectangle (300 x 250), as the banner.
  virtual void CreateMRec(const std::string& adUnitId, int position) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;
};

/// 86 letters, digits, '-' or '_'.
bool IsWellFormedSdkKey(std::string_view key);
/// 16 lowercase hexadecimal digits.
bool IsWellFormedAdUnitId(std::string_view id);

/// The mediation SDK of this world: a double a test installed (services::Install), else the
/// local stand-in, made on first use.
MediationSdk& MediationSdkOf(engine::World& world);

}  // namespace services
