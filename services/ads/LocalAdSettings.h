// What the local stand-in's ads do when nothing is queued: the settings services.ads.*.
#pragma once

#include <optional>
#include <string_view>

namespace engine {
class GameSettings;
}

namespace services {

/// A rewarded ad: the reward at the end of the countdown, closed by the player at half time,
/// or none to show.
enum class RewardedOutcome { Reward, Closed, NoFill };
/// An interstitial: shown for the countdown, or none to show.
enum class InterstitialOutcome { Shown, NoFill };

std::string_view OutcomeName(RewardedOutcome outcome);
std::string_view OutcomeName(InterstitialOutcome outcome);
/// The outcome named exactly ("reward", "closed", "noFill"; "shown", "noFill"), or nothing.
std::optional<RewardedOutcome> RewardedOutcomeFromName(std::string_view name);
std::optional<InterstitialOutcome> InterstitialOutcomeFromName(std::string_view name);

struct LocalAdSettings {
  /// Real seconds a full-screen ad counts down.
  double seconds = 5;
  RewardedOutcome rewarded = RewardedOutcome::Reward;
  InterstitialOutcome interstitial = InterstitialOutcome::Shown;

  /// From `services.ads.seconds` (0.1 to 600), `services.ads.rewarded` and
  /// `services.ads.interstitial`; a value out of range or not one of the outcomes is reported
  /// once, naming the setting, and its default is used.
  static LocalAdSettings Read(const engine::GameSettings& settings);
};

}  // namespace services
