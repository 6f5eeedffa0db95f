// LocalAdSettings: outcome names and the services.ads.* settings.
#include "services/ads/LocalAdSettings.h"

#include <cmath>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/GameSettings.h"

namespace services {
namespace {

// Turns the ad settings into checked values, and outcome words into enum values and back. Each
// name table lists its words in the order its enum declares them, so an index into the table is
// the enum value; the conversions both ways and the error text rest on that order. Read starts
// from the struct's defaults and passes each one as the fallback, so a missing or refused setting
// leaves the default in place.
constexpr std::string_view kRewardedNames[] = {"reward", "closed", "noFill"};
constexpr std::string_view kInterstitialNames[] = {"shown", "noFill"};
constexpr std::string_view kLoadNames[] = {"fill", "error", "noAnswer"};

template <class E, size_t N>
std::optional<E> FromName(const std::string_view (&names)[N], std::string_view name) {
  // The index becomes the enum value: "closed" matches at 1, which is RewardedOutcome::Closed. The
  // comparison is exact, so "Closed" gives nothing.
  for (size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<E>(i);
  }
  return std::nullopt;
}

std::string Words(std::span<const std::string_view> names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

/// The setting's word as an outcome; an error naming the setting, once, when it is there and not one.
template <class E, size_t N>
E ReadOutcome(const engine::GameSettings& settings, const char* key, const std::string_view (&names)[N], E fallback) {
  if (!settings.Has(key)) return fallback;
  // The fallback text is in none of the tables, so if GetString returns it the setting is reported
  // as wrong and not mistaken for an outcome.
  const std::string word = settings.GetString(key, "\x01");
  if (auto e = FromName<E>(names, word)) return *e;
  if (settings.FirstReport(key)) engine::log::Error("services", "setting {} is not one of {}; using {}", key, Words(names), names[static_cast<int>(fallback)]);
  return fallback;
}

double ReadNumber(const engine::GameSettings& settings, const char* key, double fallback, double min, double max) {
  if (!settings.Has(key)) return fallback;
  const double v = settings.GetNumber(key, std::nan(""));
  // Both ends are allowed, and the NaN used as GetNumber's fallback fails isfinite. With
  // services.ads.seconds at 0.05, below 0.1, the value is refused and 5 is used.
  if (std::isfinite(v) && v >= min && v <= max) return v;
  if (settings.FirstReport(key)) engine::log::Error("services", "setting {} is not a number from {} to {}; using {}", key, min, max, fallback);
  return fallback;
}

}  // namespace

std::string_view OutcomeName(RewardedOutcome outcome) { return kRewardedNames[static_cast<int>(outcome)]; }
std::string_view OutcomeName(InterstitialOutcome outcome) { return kInterstitialNames[static_cast<int>(outcome)]; }
std::string_view OutcomeName(LoadOutcome outcome) { return kLoadNames[static_cast<int>(outcome)]; }

std::optional<RewardedOutcome> RewardedOutcomeFromName(std::string_view name) {
  return FromName<RewardedOutcome>(kRewardedNames, name);
}
std::optional<InterstitialOutcome> InterstitialOutcomeFromName(std::string_view name) {
  return FromName<InterstitialOutcome>(kInterstitialNames, name);
}
std::optional<LoadOutcome> LoadOutcomeFromName(std::string_view name) { return FromName<LoadOutcome>(kLoadNames, name); }

LocalAdSettings LocalAdSettings::Read(const engine::GameSettings& settings) {
  LocalAdSettings s;
  s.seconds = ReadNumber(settings, "services.ads.seconds", s.seconds, 0.1, 600);
  s.rewarded = ReadOutcome(settings, "services.ads.rewarded", kRewardedNames, s.rewarded);
  s.interstitial = ReadOutcome(settings, "services.ads.interstitial", kInterstitialNames, s.interstitial);
  s.load = ReadOutcome(settings, "services.ads.load", kLoadNames, s.load);
  s.loadSeconds = ReadNumber(settings, "services.ads.loadSeconds", s.loadSeconds, 0, 60);
  s.timeoutSeconds = ReadNumber(settings, "services.ads.timeoutSeconds", s.timeoutSeconds, 0.1, 60);
  s.startSeconds = ReadNumber(settings, "services.ads.startSeconds", s.startSeconds, 0, 60);
  s.refreshSeconds = ReadNumber(settings, "services.ads.refreshSeconds", s.refreshSeconds, 1, 600);
  s.revenue = ReadNumber(settings, "services.ads.revenue", s.revenue, 0, 100);
  s.bannerRevenue = ReadNumber(settings, "services.ads.bannerRevenue", s.bannerRevenue, 0, 100);
  return s;
}

int LocalAdSettings::ReadThreads(const engine::GameSettings& settings) {
  // The range is checked before the cast drops the fraction: 2.7 gives 2, while 8.5 is refused and
  // the default 2 is used. Read does not fill threads, so its result keeps the default.
  return static_cast<int>(ReadNumber(settings, "services.threads", LocalAdSettings{}.threads, 1, 8));
}

}  // namespace services
