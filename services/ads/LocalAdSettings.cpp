// LocalAdSettings: outcome names and the services.ads.* settings.
#include "services/ads/LocalAdSettings.h"

#include "engine/settings/GameSettings.h"

namespace services {
namespace {

constexpr std::string_view kRewardedNames[] = {"reward", "closed", "noFill"};
constexpr std::string_view kInterstitialNames[] = {"shown", "noFill"};

constexpr engine::GameSettings::NumberSetting kSeconds{"services.ads.seconds", 5, 0.1, 600};
constexpr engine::GameSettings::ChoiceSetting kRewarded{"services.ads.rewarded", "reward", kRewardedNames};
constexpr engine::GameSettings::ChoiceSetting kInterstitial{"services.ads.interstitial", "shown", kInterstitialNames};

}  // namespace

std::string_view OutcomeName(RewardedOutcome outcome) { return kRewardedNames[static_cast<int>(outcome)]; }
std::string_view OutcomeName(InterstitialOutcome outcome) { return kInterstitialNames[static_cast<int>(outcome)]; }

std::optional<RewardedOutcome> RewardedOutcomeFromName(std::string_view name) {
  for (int i = 0; i < 3; ++i) {
    if (name == kRewardedNames[i]) return static_cast<RewardedOutcome>(i);
  }
  return std::nullopt;
}

std::optional<InterstitialOutcome> InterstitialOutcomeFromName(std::string_view name) {
  for (int i = 0; i < 2; ++i) {
    if (name == kInterstitialNames[i]) return static_cast<InterstitialOutcome>(i);
  }
  return std::nullopt;
}

LocalAdSettings LocalAdSettings::Read(const engine::GameSettings& settings) {
  LocalAdSettings s;
  s.seconds = settings.GetNumber(kSeconds);
  s.rewarded = RewardedOutcomeFromName(settings.GetChoice(kRewarded)).value_or(RewardedOutcome::Reward);
  s.interstitial = InterstitialOutcomeFromName(settings.GetChoice(kInterstitial)).value_or(InterstitialOutcome::Shown);
  return s;
}

}  // namespace services
