// What the stand-in SDKs put on screen, shared by both networks: one full-screen ad at a time over
// everything (format, network and placement, a countdown, a close button; Esc closes it too),
// banners at the bottom, the medium rectangle at the top centre, and the consent form. While a
// full-screen ad is up the app is in the background, as on a phone: the engine's pause, game time
// held (the time scale cannot lift it) and every pointer and key going to the ad.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {
class Button;
class Node;
class Text;
class World;
}  // namespace engine

namespace services {

/// The full-screen ad on screen.
struct FullScreenShow {
  /// "interstitial", "rewarded", "app_open".
  std::string format;
  /// The network's name as the panel shows it.
  std::string network;
  std::string placement;
  /// Real seconds it counts down (rewarded ads show the count).
  double seconds = 5;
  bool showsCountdown = false;
  /// Closes by itself at this many real seconds (the player's early close is earlier than seconds).
  double closesAt = 5;
};

/// Main thread only.
class AdScreen : public engine::System {
 public:
  /// How a full-screen ad left: at its end (watched), or closed by the player before it.
  using Closed = std::function<void(bool watchedToEnd)>;

  explicit AdScreen(engine::World& world);
  ~AdScreen() override;
  static AdScreen& Of(engine::World& world);

  /// Early among the systems, before the stand-ins' runtime sends what a close reports: the
  /// countdown on real time, Esc.
  int Order() const override { return -100; }
  void OnFrame(engine::World& world) override;

  /// Puts the ad up; false (and nothing shown) when one is already up. `closed` runs once on the
  /// main thread when it leaves.
  bool Open(const FullScreenShow& show, Closed closed);
  /// Any thread.
  bool FullScreenUp() const { return up.load(); }
  const FullScreenShow* Current() const { return current ? &current->show : nullptr; }
  /// Real seconds the ad on screen has left before it closes by itself (0 when none).
  double SecondsLeft() const;
  /// What the close button and Esc do: the ad leaves now; watched to its end once the countdown is over.
  void Close();

  /// A banner 320 x 50, a medium rectangle 300 x 250, or a collapsible banner opened expanded
  /// (360 x 300, with a collapse button "<key>Collapse").
  enum class Strip { Banner, MRec, Expanded };
  /// Puts up the strip named `key` (its canvas node's name: "MediationBanner" ...) at a position
  /// 0-8 (as MediationSdk numbers them), in place of one of that key; the collapse button calls
  /// `onCollapse`.
  engine::Node* ShowStrip(const std::string& key, int position, const std::string& label, Strip kind = Strip::Banner,
                          std::function<void()> onCollapse = {});
  void HideStrip(const std::string& key);
  bool StripShown(const std::string& key) const;

  /// The nodes of the full-screen panel (null when none is up).
  engine::Node* PanelRoot() const;

 private:
  struct Up {
    FullScreenShow show;
    Closed closed;
    double elapsed = 0;
    engine::Handle<engine::Node> root;
    engine::Handle<engine::Text> countdown;
  };
  void Finish(bool watchedToEnd);
  void ShowCountdown();

  engine::World& world;
  std::optional<Up> current;
  std::atomic<bool> up{false};  // current is set, for other threads
  std::map<std::string, engine::Handle<engine::Node>> strips;
};

}  // namespace services
