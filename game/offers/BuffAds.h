// The buffs' ads: asking for the rewarded ad that pays for a buff, and the one place where a
// buff granted through an ad is reported (the gameplay reports build their ad logs from here).
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace Lumo {

/// The `adWhere` of each grant.
namespace AdWhere {
inline constexpr const char* PopUpJetPack = "Pop_Up_JetPack";
inline constexpr const char* PopUpShield = "Pop_Up_Shield";
inline constexpr const char* ButtonJetpack = "Button_Jetpack";
inline constexpr const char* ButtonShield = "Button_Shield";
}  // namespace AdWhere

/// Main thread only. Asks the ad controller for a rewarded ad at `placement`; `answer(true)`
/// once the reward is earned, nothing otherwise (also when there is no ad controller).
void AskBuffAd(const char* placement, std::function<void(bool)> answer);

/// Main thread only. A buff was granted for a rewarded ad watched at `adWhere`.
void ReportBuffReward(std::string_view adWhere);

/// Main thread only. A buff paid with an ad: with the reward, and while `owner` exists, the
/// report at `adWhere`, then `grant(owner)`.
template <class T, class F>
void AskBuffAdFor(T& owner, const char* placement, const char* adWhere, F grant) {
  engine::Handle<T> self(&owner);
  AskBuffAd(placement, [self, adWhere, grant](bool ok) {
    T* o = self.Get();
    if (!ok || o == nullptr) return;
    ReportBuffReward(adWhere);
    grant(*o);
  });
}

}  // namespace Lumo
