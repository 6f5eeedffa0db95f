// The badges on the jetpack and shield buttons (free for the first use, an ad after it) and
// the tutorial's pointing hand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "framework/core/EventCMD.h"

namespace Lumo {

class FirstUseItem : public engine::Component {
 public:
  /// The badges: a use paid with an ad, and the free use, on the shield and jetpack buttons.
  engine::Handle<engine::Image> imgAdsShield;
  engine::Handle<engine::Image> imgAdsShoes;
  engine::Handle<engine::Image> imgFreeShield;
  engine::Handle<engine::Image> imgFreeShoes;
  /// The buttons the hand points at: the door button (found by the name "BtnOpenDoor" when not
  /// set) and the scan button.
  engine::Handle<engine::UiRect> btnOpenDoor;
  engine::Handle<engine::UiRect> btnScan;
  engine::Handle<engine::UiRect> tutHand;

  /// Each badge follows its stored first-use flag.
  void SetUp(const EventArg& e);
  /// The hand on the door button, or on the scan button.
  void SetUpDoor(const EventArg& e);
  void SetUpScan(const EventArg& e);
  void OnDoneTut(const EventArg& e);

  void OnStart() override;
  void OnDestroyed() override;

 private:
  void PointAt(engine::UiRect* anchor, const char* what);
};

}  // namespace Lumo
