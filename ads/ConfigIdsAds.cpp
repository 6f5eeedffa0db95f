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
                    const char* form) {
  std::string value = settings.GetString(key);
  if (value.empty() || isForm(value)) return value;
  engine::log::Warn("ads", "'{}' is not {}; its ads are off", key, form);
  return {};
}

bool IsWord(std::string_view) { return true; }

}  // namespace

bool ConfigIdsAds::IsSdkKey(std::string_view value) {
  return value.size() == 86 && std::all_of(value.begin(), value.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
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
  // The second network's ids have no fixed form.
  _adUnitId = Checked(settings, "ads.second.adUnitId", &IsWord, "");
  _adNativeId = Checked(settings, "ads.second.adNativeId", &IsWord, "");
  _adInterID = Checked(settings, "ads.second.adInterId", &IsWord, "");
  _adRewardID = Checked(settings, "ads.second.adRewardId", &IsWord, "");
}

}  // namespace Lumo
