// The second ad network's SDK as the game's second-network manager sees it: started once, it
// loads app-open, interstitial and rewarded ads into ad objects that show themselves, keeps a
// collapsible banner (it opens expanded and can be collapsed), tells when the app goes to the
// background and comes back, and has a debug ad inspector. Its completions and events come on
// threads of its own, never the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace services {

enum class SecondFormat { AppOpen, Interstitial, Rewarded };

/// "app_open", "interstitial", "rewarded".
std::string_view SecondFormatName(SecondFormat format);

struct SecondAdError {
  /// 3 no fill, 0 internal, 1 invalid request (empty or unknown id), 2 network error (no answer),
  /// 4 already showing / not ready to show.
  int code = 0;
  std::string message;
};

/// A paid impression: the amount in millionths of the currency unit.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

/// What a rewarded ad gives when watched to the end.
struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

/// A request's extras are string pairs ("collapsible" = "bottom", ...).
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

/// The events of one full-screen ad. Called on the network's threads, one at a time and in the
/// order they happen: opened, impression, paid, (reward), closed; or failed to open.
struct FullScreenAdEvents {
  std::function<void(const AdValue&)> onPaid;
  std::function<void()> onImpression;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const SecondAdError&)> onFailedToOpen;
};

/// One loaded app-open, interstitial or rewarded ad. Show is for the main thread only; the rest
/// for any thread.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual SecondFormat Format() const = 0;
  virtual const std::string& AdUnitId() const = 0;
  /// Any thread. Replaces the event handlers.
  virtual void SetEvents(FullScreenAdEvents events) = 0;
  /// Loaded, not shown yet, not destroyed, and no other full-screen ad is up.
  virtual bool CanShowAd() const = 0;
  /// Shows it once; `onReward` (rewarded ads) runs on the network's thread when the ad was
  /// watched to its end, before onClosed. Showing an ad that cannot show fails to open.
  virtual void Show(std::function<void(const AdReward&)> onReward = {}) = 0;
  /// Drops it; its events stop.
  virtual void Destroy() = 0;
};

/// A load's completion: the ad, or the error.
using SecondLoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<SecondAdError> error)>;

struct BannerEvents {
  std::function<void()> onLoaded;
  std::function<void(const SecondAdError&)> onLoadFailed;
  std::function<void(const AdValue&)> onPaid;
};

/// The collapsible banner: adaptive full width, at the bottom. Loaded with the extra
/// "collapsible" it opens expanded over the bottom of the screen with a collapse button, and
/// collapses to a strip. Main thread only, except SetEvents.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual const std::string& AdUnitId() const = 0;
  /// Any thread. Replaces the event handlers.
  virtual void SetEvents(BannerEvents events) = 0;
  /// Asks for an ad; loaded or load failed follows. A loaded banner pays once per refresh while
  /// it is shown.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual bool IsShown() const = 0;
  /// Opened expanded and not collapsed yet.
  virtual bool IsExpanded() const = 0;
  /// What the banner's collapse button does.
  virtual void Collapse() = 0;
};

/// The app going to the background and coming back to the foreground: the engine's pause and resume.
enum class AppState { Foreground, Background };

/// Main thread only, except Load, which any thread may call (a manager reloads from inside an ad's
/// events); the start-up completion and the loads' completions come on the network's threads.
class SecondNetwork {
 public:
  virtual ~SecondNetwork() = default;
  /// Starts the network; `done` runs once when it has started (a second call only runs `done`).
  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  /// Loads an ad of the format. An empty id, or a load before the network started, fails.
  virtual void Load(SecondFormat format, const std::string& adUnitId, const AdRequest& request, SecondLoadDone done) = 0;
  /// A banner view for the id at the bottom, hidden until shown.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId) = 0;

  /// The app-state notifier: `onChange` runs on the network's thread each time the app goes to
  /// the background or comes back. Returns an id for Unsubscribe.
  virtual int SubscribeAppState(std::function<void(AppState)> onChange) = 0;
  virtual void UnsubscribeAppState(int id) = 0;

  /// Opens the ad inspector (a debug screen); `closed` runs with an error text, if any, when it
  /// is closed.
  virtual void OpenAdInspector(std::function<void(std::optional<std::string> error)> closed) = 0;
};

/// The second network of this world: a double a test installed (services::Install), else the
/// local stand-in, made on first use.
SecondNetwork& SecondNetworkOf(engine::World& world);

}  // namespace services
