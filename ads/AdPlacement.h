// The places in the game that ask for ads, passed as `where` and on to event tracking.
#pragma once

namespace Lumo::AdPlacement {

/// Rewarded: the jetpack button after its first free use.
inline constexpr const char* FlyNormal = "Fly_Normal";
/// Rewarded: the shield button after its first free use.
inline constexpr const char* BuffNormal = "BuffNormal";
/// Rewarded: the jetpack offer popup.
inline constexpr const char* JetpackPopUp = "Jetpack_PopUp";
/// Rewarded: the shield offer popup (the revive).
inline constexpr const char* ShieldPopUp = "Shield_PopUp";
/// Rewarded (get the skin) and interstitial (close): the blind-box panel.
inline constexpr const char* BlindBoxPanel = "Blind_Box_Panel";
/// Rewarded (skip) and interstitial (try again): the lose panel.
inline constexpr const char* LosePanel = "Lose_Panel";

}  // namespace Lumo::AdPlacement
