// The lose panel: after a death the player tries again from the stored checkpoint (an
// interstitial is asked for and the scene reloads at once) or watches a rewarded video to go on
// from the next checkpoint. Enter presses "try again".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/input/EasyTouch.h"
#include "game/level/checkpoints/CheckPointObject.h"

namespace Lumo {

class LosePanel : public engine::Component {
 public:
  /// The placement both ads are asked for with.
  static constexpr const char* kPlacement = "Lose_Panel";
  /// The ad log's place for an earned skip.
  static constexpr const char* kSkipAdWhere = "Blind_Box_Panel";

  engine::Handle<EasyButton> btnTryAgain;
  engine::Handle<EasyButton> btnSkip;
  /// The scene's checkpoints, in level order.
  std::vector<engine::Handle<CheckPointObject>> listCheckpoint;

  /// The panel's first showing: binds the buttons, hides the skip when there is nowhere to skip
  /// to, and reports the death and the loss.
  void OnCreate() override;
  /// Enter presses btnTryAgain (not while a text field, the console or an ad has the screen).
  void OnFrame() override;

  /// The replay report, the interstitial request, and the reload without waiting for the ad.
  void TryAgain();
  /// A rewarded video; with the reward, CheckSkip(true). Asks for nothing with nowhere to skip to.
  void Skip();
  /// With `success`: the ad report, then the next checkpoint stored and the scene reloaded.
  void CheckSkip(bool success);

  /// The first listed checkpoint after the stored one, or null.
  CheckPointObject* NextCheckPoint() const;

 private:
  static void ReloadScene();
  /// A way out was taken: the scene is on its way back, so the buttons do nothing more.
  bool leaving = false;
};

}  // namespace Lumo
