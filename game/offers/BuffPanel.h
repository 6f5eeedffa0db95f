// The small notice that slides in when a buff is granted, with its claim button to put it away.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/EventCMD.h"
#include "framework/input/EasyTouch.h"
#include "game/combat/UnitGetHit.h"

namespace Lumo {

class BuffPanel : public engine::Component {
 public:
  static constexpr float ScaleTime = 0.5f;

  /// The player's hit component; the panel does not read it.
  engine::Handle<UnitGetHit> playerGetHit;
  /// The two notices. Every grant shows nShield, whose claim button puts the panel away.
  engine::Handle<engine::Node> nShield;
  engine::Handle<engine::Node> nJetPack;
  engine::Handle<EasyButton> btnClaimShield;
  engine::Handle<EasyButton> btnClaimJetPack;
  /// Never wired.
  engine::Handle<EasyButton> btnCloseShoes;
  engine::Handle<EasyButton> btnCloseShield;

  /// On EVENT_JET_PACK and EVENT_CHECK_REVIVE: nShield shows and the panel grows to full size.
  void OnCheckJetPack(const EventArg& e);
  void OnCheckRevive(const EventArg& e);
  void ClaimShield();
  /// Does nothing.
  void ClaimJetPack();
  /// Both notices go and the panel shrinks away, on real time.
  void Hide();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  void ShowShield();
};

}  // namespace Lumo
