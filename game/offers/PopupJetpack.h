// The jetpack offer: a 15-second flight for a rewarded ad, opened when the player walks into a
// jetpack trigger.
#pragma once

#include "engine/ui/Button.h"
#include "game/offers/BuffPopup.h"

namespace Lumo {

class PopupJetpack : public BuffPopup {
 public:
  engine::Handle<engine::Button> btnClaim;

  /// Shows the offer (template "PopupJetpack") over the game.
  static void Show();
  /// The claim button: a rewarded ad at "Jetpack_PopUp".
  void ClaimJetpack();
  /// With the reward: the report, EVENT_JET_PACK (the flight and the buff notice), then Hide.
  void OnActiveJetpack(bool ok);

 protected:
  engine::Button* ClaimButton() override { return btnClaim.Get(); }
  void Claim() override { ClaimJetpack(); }
};

}  // namespace Lumo
