// Every actor of the game is a Unit: a data id, behaviour components (UnitProperty) that take its
// signals in component order, its well-known children, its weapons and its stats.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/components/IdComponent.h"
#include "framework/data/UnitStats.h"
#include "framework/timer/ManagerTimer.h"
#include "game/unit/UnitSignal.h"

namespace Lumo {

class UnitAnimation;
class UnitProperty;
class UnitWeapon;

/// A signal's payload: a SignalMove, a SignalAttack, the Attack* that hits; empty for none.
using SignalArg = std::any;

/// Main thread only.
class Unit : public IdComponent {
 public:
  static constexpr const char* DISABLE = "DISABLE";

  Unit();
  ~Unit() override;

  // Scene fields.
  /// The point others aim at; when not set, the child named "nFace".
  engine::Handle<engine::Node> nFace;

  // Found by Init.
  engine::Handle<engine::Node> nVisual;
  engine::Handle<engine::Node> nBody;
  engine::Handle<engine::CapsuleCollider> UnitHitBox;
  engine::Handle<engine::CapsuleCollider> UnitCollider;
  std::unique_ptr<UnitStats> Stats;
  /// Set by the AI bridge; a property calls it when the current AI action is finished.
  std::function<void()> ActionDone;
  std::unique_ptr<ManagerTimer> managerTimer = std::make_unique<ManagerTimer>(false);
  std::vector<engine::Handle<engine::Node>> listAllTransform;
  engine::Handle<UnitAnimation> uAnim;
  std::vector<engine::Handle<UnitProperty>> listProperties;
  std::vector<engine::Handle<UnitWeapon>> listWeapons;

  engine::Rigidbody* Rigidbody();
  /// `nVisual`, or the unit's own node.
  engine::Node* Visual() const;
  /// `nBody`, or the unit's own node.
  engine::Node* Body() const;
  UnitAnimation* UnitAnim() const;
  ManagerTimer& Timers() { return *managerTimer; }

  /// Enabled, not busy, not stunned and HP above 0: what targeting may aim at.
  virtual bool IsActive() const;
  /// Finds the children, starts the weapons, properties and stats; true once the unit is on.
  virtual engine::Task<bool> Init(int32_t id);
  /// Switches the hit box and the collider on.
  virtual void OnInitialized();
  /// Offers the signal to the properties in order; the first that takes it ends the walk.
  virtual void OnSignal(UnitSignal signal, const SignalArg& e = {});
  /// Stuns the unit for `time` seconds unless a longer stun runs; `type` has no effect.
  virtual void Disable(float time, int type = 0);
  /// A death has started; nothing here, units with their own death handling override it.
  virtual void OnDead() {}

  /// True once Init has completed (either way); false while it runs.
  bool InitDone() const { return initDone; }
  bool InitSucceeded() const { return initSucceeded; }

  void OnStart() override;

 private:
  engine::Routine InitOnStart();
  void FindParts();
  void SetColliders(bool on);

  engine::Handle<engine::Rigidbody> rBody;
  bool rBodyLooked = false;
  bool initDone = false;
  bool initSucceeded = false;
};

}  // namespace Lumo
