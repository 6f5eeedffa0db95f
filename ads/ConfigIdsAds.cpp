// ConfigIdsAds: the ids from the settings, checked for their form where they enter.
#include "ads/ConfigIdsAds.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/settings/GameSettings.h"

namespace Lumo {
namespace {

/// The setting's value if it is empty or of the right form; otherwise empty, with one line
/// naming the setting (the value may be a real id, so it is not shown).
std::string Checked(const engine::GameSettings& settings, const char* key, bool (*isForm)(std::string_view),
                    const char* form, const std::string& fallback = {}) {
  std::string value = settings.GetString(key, fallback);
  if (value.empty() || isForm(value)) return value;
  engine::log::Error("ads", "setting '{}': the format is off (it must be {}); {}", key, form,
                     fallback.empty() ? "its ads are off" : "the default is used");
  return fallback;
}

/// A position 0 to 8, else the default with one error naming the setting.
int Position(const engine::GameSettings& settings, const char* key, int fallback) {
  const double value = settings.GetNumber(key, fallback);
  if (value >= 0 && value <= 8 && value == static_cast<int>(value)) return static_cast<int>(value);
  engine::log::Error("ads", "setting '{}': the format is off (a position 0 to 8); {} is used", key, fallback);
  return fallback;
}

}  // namespace

bool ConfigIdsAds::IsSdkKey(std::string_view value) {
  return value.size() == 86 && std::all_of(value.begin(), value.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
}

bool ConfigIdsAds::IsWord(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 127; });
}

bool ConfigIdsAds::IsAdUnitId(std::string_view value) {
  return value.size() == 16 &&
         std::all_of(value.begin(), value.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void ConfigIdsAds::Load(const engine::GameSettings& settings) {
  constexpr const char* kId = "16 lowercase hexadecimal digits";
  MediationSdkKey = Checked(settings, "ads.mediationSdkKey", &IsSdkKey, "86 letters, digits, '-' or '_'");
  InterstitialAdUnitId = Checked(settings, "ads.interstitialAdUnitId", &IsAdUnitId, kId);
  RewardedAdUnitId = Checked(settings, "ads.rewardedAdUnitId", &IsAdUnitId, kId);
  BannerAdUnitId = Checked(settings, "ads.bannerAdUnitId", &IsAdUnitId, kId);
  MRecAdUnitId = Checked(settings, "ads.mrecAdUnitId", &IsAdUnitId, kId);
  MediationAppOpenAdUnitId = Checked(settings, "ads.appOpenAdUnitId", &IsAdUnitId, kId);
  // The second network's ids have no fixed form beyond one word.
  constexpr const char* kWord = "one word of printable characters";
  _adUnitId = Checked(settings, "ads.second.adUnitId", &IsWord, kWord);
  _adNativeId = Checked(settings, "ads.second.adNativeId", &IsWord, kWord);
  _adInterID = Checked(settings, "ads.second.adInterId", &IsWord, kWord);
  _adRewardID = Checked(settings, "ads.second.adRewardId", &IsWord, kWord);
  ID_TIER_1 = Checked(settings, "ads.second.appOpenId", &IsWord, kWord);
  ID_TIER_2 = ID_TIER_1;
  ID_TIER_3 = ID_TIER_1;
  SecondNetworkName = Checked(settings, "ads.second.name", &IsWord, kWord, "second");
  ConsentKey = Checked(settings, "ads.consentKey", &IsWord, kWord, "consent");
  bannerPosition = Position(settings, "ads.bannerPosition", 7);
  adViewPositionMrec = Position(settings, "ads.mrecPosition", 1);
}

}  // namespace Lumo
