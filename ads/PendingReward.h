// A rewarded ad's callback waiting for the network's reward notice. The notice may come after the
// ad has closed: the callback keeps for a few seconds after the close, then goes unpaid.
#pragma once

#include <functional>
#include <utility>

namespace Lumo {

/// Main thread only. Times are seconds of the world's unscaled clock.
class PendingReward {
 public:
  static constexpr double kLateSeconds = 5;

  /// A new show has the floor: the callback still pending from the last one goes unpaid.
  void Arm(std::function<void(bool)> done) {
    Drop();
    callback = std::move(done);
  }
  bool Armed() const { return static_cast<bool>(callback); }
  /// The ad left the screen at `now`: the notice has kLateSeconds to arrive.
  void Closed(double now) {
    if (callback) closedAt = now;
  }
  /// The reward notice came at `now`: the callback to pay, or none (nothing pending, or the notice
  /// came too late, and the callback went unpaid).
  std::function<void(bool)> Take(double now) {
    if (!callback) return {};
    if (closedAt >= 0 && now - closedAt > kLateSeconds) {
      Drop();
      return {};
    }
    closedAt = -1;
    return std::exchange(callback, nullptr);
  }
  /// The callback goes unpaid: it is told false.
  void Drop() {
    closedAt = -1;
    if (auto done = std::exchange(callback, nullptr)) done(false);
  }

 private:
  std::function<void(bool)> callback;
  /// When the ad closed with the callback pending; < 0: not closed.
  double closedAt = -1;
};

}  // namespace Lumo
