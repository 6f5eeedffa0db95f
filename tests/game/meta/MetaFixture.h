// The shipped menus, the box's and the wardrobe's stages and the player in a small level, with the
// ad controller over the local ad network. Buttons are clicked and keys pressed through the input.
#pragma once

#include <string>
#include <vector>

#include "game/meta/BlindBoxPanel.h"
#include "game/meta/InventoryPanel.h"
#include "game/meta/LogicUI.h"
#include "game/meta/PopUpRateUs.h"
#include "game/meta/SettingPanel.h"
#include "services/ads/LocalMediationSdk.h"
#include "tests/game/player/PlayerFixture.h"

namespace testing_support {

class MetaFixture : public PlayerFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The level with the menus; `extra` nodes after them.
  void LoadMeta(const std::string& extra = "");
  /// The mediation SDK stand-in the ad controller talks to.
  services::LocalMediationSdk& Net();
  /// Every report the ad network sent has reached the game.
  void Settle();
  bool StepFor(int frames, const std::function<bool()>& done);
  bool Shown(const std::string& node);

  /// A new checkpoint, as the checkpoint volume announces it.
  void ReachCheckPoint();
  /// Runs until the box view's continue button shows (the bar has arrived); false if it never did.
  bool WaitBarArrived();
  /// Runs until the reveal view shows.
  bool WaitReveal();

  Lumo::BlindBoxPanel* Panel();
  Lumo::InventoryPanel* Wardrobe();
  Lumo::SettingPanel* Pause();
  Lumo::PopUpRateUs* Rate();
  Lumo::LogicUI* Ui();

  /// The commands raised on the bus since the level loaded, in order, with their skin argument
  /// (-1 for none).
  std::vector<std::pair<std::string, int>> events;
};

}  // namespace testing_support
