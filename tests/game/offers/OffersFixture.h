// The shipped player and HUD with what the offers need around them: the dispatcher and the ad
// controller over the local ad network, and a popup canvas above the HUD. Popups are clicked
// and the keys pressed through the engine's input; the ad network's reports reach the game as
// in a run, from its worker through the dispatcher.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiRect.h"
#include "framework/core/EventCMD.h"
#include "framework/popup/Popup.h"
#include "services/ads/LocalMediationSdk.h"
#include "tests/game/player/PlayerFixture.h"

namespace testing_support {

class OffersFixture : public PlayerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A floor, the managers, the popup canvas (when `withPopups`) and `extra` nodes.
  void LoadOffers(const std::string& extra = "", engine::Vec3 spawn = {0, 1, -4}, bool withPopups = true);
  /// The mediation SDK stand-in the ad controller talks to.
  services::LocalMediationSdk& Net();

  /// Steps until `done` holds, at most `frames` frames; false if it never did.
  bool StepFor(int frames, const std::function<bool()>& done);
  /// Every report the ad network sent has reached the game.
  void Settle();
  /// The open popup of that template name (slid in), or null after a few seconds of trying.
  Lumo::Popup* OpenPopup(const std::string& name);
  /// The anchored x of a popup's sliding content.
  float ContentX(const std::string& popup);

  /// The commands raised on the bus since the level loaded, in order.
  std::vector<std::string> events;
  /// The world's time scale each time a command was heard.
  std::vector<double> scales;
};

}  // namespace testing_support
