// The shield offer, which works as the revive: a hit that would kill opens it; a rewarded ad
// gives the shield, closing it lets the death go on.
#pragma once

#include <functional>

#include "engine/ui/Button.h"
#include "game/offers/BuffPopup.h"

namespace Lumo {

class PopupShield : public BuffPopup {
 public:
  engine::Handle<engine::Button> btnClaimShield;

  /// Shows the offer (template "PopupShield") over the game; `onNotShown` when it cannot be.
  static void Show(std::function<void()> onNotShown = {});
  /// The claim button: a rewarded ad at "Shield_PopUp".
  void BtnShield_OnClick();
  /// With the reward: the report, EVENT_SHIELD_UP (the revive with the shield), then Hide.
  void OnClaimShield(bool ok);

 protected:
  engine::Button* ClaimButton() override { return btnClaimShield.Get(); }
  void Claim() override { BtnShield_OnClick(); }
};

}  // namespace Lumo
