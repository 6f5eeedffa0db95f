// The player unit (placement at the stored checkpoint, skins), its hits, shield and death, its
// animation events, and kill volumes.
#pragma once

#include <string>
#include <vector>

#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/core/ManagerEvent.h"
#include "game/combat/UnitGetHit.h"
#include "game/combat/UnitListener.h"
#include "game/unit/Unit.h"

namespace Lumo {

class Player : public Unit {
 public:
  std::vector<engine::Handle<engine::Node>> listSkins;
  engine::Handle<engine::FreeLookCamera> camOrbit;

  /// Shows skin `id` wrapped into the list and stores its index.
  void OnChangeSkin(const EventArg& e);
  void ChangeSkin(int32_t id);
  int ShownSkin() const;

  void OnCreate() override;
  void OnStart() override;
  void OnInitialized() override;
  void OnDestroyed() override;
};

class PlayerGetHit : public UnitGetHit {
 public:
  static constexpr const char* SHIELD_UP = "SHIELD_UP";
  static constexpr float ShieldTime = 30;

  engine::Handle<engine::Node> nBuffPanel;
  engine::Handle<engine::Node> nShield;
  engine::Handle<engine::Image> imgShieldActive;
  engine::Handle<engine::Image> imgShieldFill;
  engine::Handle<engine::FreeLookCamera> camCine;
  engine::Handle<engine::Node> nTarget;

  void OnHit(Attack* attack) override;
  void OnDead(Attack* attack) override;
  void PlayAnimDead() override;
  void OnShieldUp(const EventArg& e);
  /// On EVENT_POPUP_CLOSE: the shield offer closed with the unit still down plays the death.
  void OnCheck(const EventArg& e);
  void BtnShield_OnClick();
  bool ShieldRunning();
  /// Set when the unit is the player (a Player); bots share this component without its bindings.
  bool IsPlayer();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  void LookAtOwnTarget();
  /// The console's `hit`: a hit with no attacker.
  std::string ConsoleHit();
  bool deadPlayed = false;
};

/// The player's animation events.
class PlayerListerner : public UnitListener {
 public:
  void OnDoneDead() override;
};

/// A kill volume: the player touching it dies unless the shield runs. Acts on entry and while
/// inside, so a shield ending in the pit still kills.
class DeadObject : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnContactBegin(const engine::Collision& contact) override;
  void OnContactStay(const engine::Collision& contact) override;

 private:
  void Kill(engine::Node* playerNode);
};

}  // namespace Lumo
