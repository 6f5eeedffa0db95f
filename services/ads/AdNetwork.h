// The ad network as the game's ad controller sees it: full-screen ads shown by ad unit, a
// banner, and the reports the network sends back from its own threads, as a real SDK does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace services {

enum class AdFormat { Interstitial, Rewarded };

/// "interstitial" or "rewarded".
std::string_view AdFormatName(AdFormat format);

/// What the network reports about the ads it shows. Called on the network's own threads, one
/// report at a time and in the order they happen; a listener records what it needs and hands
/// the rest to the main thread.
class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  /// The ad is on screen.
  virtual void OnAdDisplayed(AdFormat format, const std::string& adUnitId) = 0;
  /// The ad could not be shown (none to fill the request, one already on screen, no ad unit).
  virtual void OnAdDisplayFailed(AdFormat format, const std::string& adUnitId) = 0;
  /// The ad has left the screen.
  virtual void OnAdHidden(AdFormat format, const std::string& adUnitId) = 0;
  /// The player earned the reward of a rewarded ad; it comes before that ad's OnAdHidden.
  virtual void OnUserRewarded(const std::string& adUnitId) = 0;
};

/// Main thread only; the reports come through the listener on the network's threads.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  /// Starts the network with its SDK key; reports go to `listener` from then on.
  virtual void Initialize(const std::string& sdkKey, std::shared_ptr<AdNetworkListener> listener) = 0;
  /// An ad of the unit is loaded and nothing full-screen is showing.
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  /// Shows an ad of the unit for the placement `placement`; the outcome comes as reports.
  virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;
  /// Banner positions: 0 top-left, 1 top-centre, 2 top-right, 3 centred, 4 centre-left,
  /// 5 centre-right, 6 bottom-left, 7 bottom-centre, 8 bottom-right.
  virtual void ShowBanner(const std::string& adUnitId, int position) = 0;
  virtual void HideBanner() = 0;
};

/// The ad network of this world: the local stand-in, made on first use.
AdNetwork& AdNetworkOf(engine::World& world);

}  // namespace services
