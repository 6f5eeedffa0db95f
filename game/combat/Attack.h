// An attack object of the game scene, serving one weapon id and reused: it starts at the
// weapon's hand for each request, hits by its kind and hides (or explodes) when it ends.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsQuery.h"
#include "framework/components/IdComponent.h"
#include "framework/data/DataWeapon.h"
#include "game/combat/DataEventAttack.h"

namespace Lumo {

class Unit;

/// The request an attack object serves now.
struct AttackInfo {
  DataWeapon baseData;
  Lumo::DataEventAttack dataEventAttack;
  /// Unit direction from From to To.
  engine::Vec3 dMove{0.0f};
};

class Attack : public IdComponent {
 public:
  // Scene fields: ID (inherited), the explosion and the lifetime.
  engine::Handle<engine::ParticleSystem> psExplode;
  float timeLife = 1;

  AttackInfo attackInfo;
  /// Seconds of life left; below 0 not counting.
  float timerLife = -1;
  engine::Handle<engine::Node> nVisual;
  engine::Handle<engine::Node> nAttackPoint;
  int32_t CurrentHit = 0;
  int32_t MaxHit = 1;
  std::vector<engine::RaycastHit> arrHit;
  std::vector<engine::Handle<Unit>> listVictim;
  int32_t nVictim = 0;

  /// Starts the object for a request; the caller runs the task (it may finish at once).
  virtual engine::Task<void> Init(Lumo::DataEventAttack data);
  /// The kind's start; here the hit count, the limit, the victims and Show.
  virtual void OnInitialized();
  virtual void Show();
  void OnFrame() override;
  virtual void CheckLife();
  /// Hits every living unit in the area, up to MaxHit.
  virtual void DealDamage();
  /// The same, but each unit once per start.
  virtual void DealDamageOnce();
  virtual void Hide();

  /// The query origin: x and y of the attack point, z of the attack itself.
  engine::Vec3 AttackPosition() const;
  /// True while an explosion of this object is still playing.
  bool IsExploding() const;

 protected:
  /// The data field the kind reads that the weapon row lacks, or null.
  virtual const char* MissingField() const;
  /// Forgets the motion and tweens of the last use.
  virtual void ResetMotion();
  /// Sends GetHit to the living units among the hits, up to MaxHit; `once` skips earlier victims.
  /// Returns the index of the hit that reached the limit, or -1.
  int HitUnits(const std::vector<engine::RaycastHit>& hits, bool once);
  /// The sphere sweep of the area, at most as many hits as the buffer holds.
  std::vector<engine::RaycastHit> Sweep(const engine::Vec3& direction, float length);
  /// Stops the object without a hit (bad data).
  void Drop();
  /// The explosion, mirrored to the attack's direction; false when there is none.
  bool PlayExplosion();

 private:
  bool listed = false;
};

}  // namespace Lumo
