// What the stand-in networks do when nothing is scripted: the settings services.ads.*.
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
/// A load: an ad (fill), an error, or no answer (the load fails at the SDK's time-out).
enum class LoadOutcome { Fill, Error, NoAnswer };

std::string_view OutcomeName(RewardedOutcome outcome);
std::string_view OutcomeName(InterstitialOutcome outcome);
std::string_view OutcomeName(LoadOutcome outcome);
/// The outcome named exactly ("reward", "closed", "noFill"; "shown", "noFill"; "fill", "error",
/// "noAnswer"), or nothing.
std::optional<RewardedOutcome> RewardedOutcomeFromName(std::string_view name);
std::optional<InterstitialOutcome> InterstitialOutcomeFromName(std::string_view name);
std::optional<LoadOutcome> LoadOutcomeFromName(std::string_view name);

struct LocalAdSettings {
  /// Real seconds a full-screen ad counts down.
  double seconds = 5;
  RewardedOutcome rewarded = RewardedOutcome::Reward;
  InterstitialOutcome interstitial = InterstitialOutcome::Shown;
  /// How loads end, and after how many real seconds (an answer), or when they give up (no answer).
  LoadOutcome load = LoadOutcome::Fill;
  double loadSeconds = 0.2;
  double timeoutSeconds = 10;
  /// Real seconds from a start-up call to its completion (either network, the consent SDK).
  double startSeconds = 0.2;
  /// Real seconds between two refreshes of a shown banner or medium rectangle, each one paid.
  double refreshSeconds = 10;
  /// What one impression pays, in US dollars: full-screen ads, and banners per refresh.
  double revenue = 0.002;
  double bannerRevenue = 0.0001;
  /// Threads the stand-ins call back on (1 to 8): services.threads, read by ReadThreads.
  int threads = 2;

  /// From `services.ads.seconds` (0.1 to 600), `services.ads.rewarded`,
  /// `services.ads.interstitial`, `services.ads.load`, `services.ads.loadSeconds` (0 to 60),
  /// `services.ads.timeoutSeconds` (0.1 to 60), `services.ads.startSeconds` (0 to 60),
  /// `services.ads.refreshSeconds` (1 to 600), `services.ads.revenue` and
  /// `services.ads.bannerRevenue` (0 to 100). A value out of range or not one of the outcomes is
  /// an error naming the setting (once for each settings object), and its default is used.
  static LocalAdSettings Read(const engine::GameSettings& settings);
  /// `services.threads` (1 to 8), checked as the others.
  static int ReadThreads(const engine::GameSettings& settings);
};

}  // namespace services
