// The combat components and their scene fields, in one place.
#include "game/combat/RegisterCombatComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/FxComponents.h"
#include "framework/effects/RegisterEffectComponents.h"
#include "framework/scene/RegisterSceneComponents.h"
#include "framework/sound/RegisterSoundComponents.h"
#include "game/combat/AttackHoming.h"
#include "game/combat/AttackInstant.h"
#include "game/combat/AttackListener.h"
#include "game/combat/AttackMove.h"
#include "game/combat/AttackShot.h"
#include "game/combat/AttackTarget.h"
#include "game/combat/AttackToss.h"
#include "game/combat/CombatDemoAttack.h"
#include "game/combat/CombatDemoChase.h"
#include "game/combat/CombatDemoReporter.h"
#include "game/combat/FxProjectile.h"
#include "game/combat/LogicGame.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/UnitAttack.h"
#include "game/combat/UnitAttackAuto.h"
#include "game/combat/UnitGetHit.h"
#include "game/combat/UnitListener.h"
#include "game/combat/Weapon.h"
#include "game/unit/RegisterUnitComponents.h"

namespace Lumo {

namespace {
// Makes the combat components known to the global component registry, tying each type name and
// scene field name to a C++ class and its member pointers. RegisterCombatComponents runs the unit
// registration first, then checks whether the combat set is already present, and only then runs
// the fx, effect, service and sound registrations followed by its own chain. The six attack
// classes pass through AttackFields, so they expose one shared set of fields.
template <class T>
void AttackFields(engine::TypeBuilder<T> b) {
  // The pointers name Attack rather than T, so this fits classes that inherit these members from
  // Attack. A field added here reaches all six attack types at once.
  b.Field("ID", &Attack::ID).Field("psExplode", &Attack::psExplode).Field("timeLife", &Attack::timeLife);
}
}  // namespace

// May be called repeatedly: a later call repeats only the unit registration and then stops at the
// guard.
void RegisterCombatComponents() {
  // Stands before the guard, so it runs on every call, even when the combat types are already
  // registered.
  RegisterUnitComponents();
  auto& registry = engine::ComponentRegistry::Global();
  // "Weapon" stands for the whole set because it is the first combat type registered below. If its
  // name changes there, it must change here too, or a second call would run the whole chain again.
  if (registry.Find("Weapon") != nullptr) return;
  engine::RegisterFxComponents();
  RegisterEffectComponents();
  RegisterServiceComponents();
  RegisterSoundComponents();
  // The quoted names are independent of the C++ names: a renamed member needs only its pointer
  // updated, while a changed string changes the name the field is registered under.
  registry.Register<Weapon>("Weapon").Field("ID", &Weapon::ID).Field("nHand", &Weapon::nHand);
  registry.Register<UnitAttack>("UnitAttack").Field("LayerAttack", &UnitAttack::LayerAttack);
  // LayerAttack is inherited from UnitAttack but is listed again, as this chain spells out the
  // fields of its own type.
  registry.Register<UnitAttackAuto>("UnitAttackAuto")
      .Field("LayerAttack", &UnitAttackAuto::LayerAttack)
      .Field("VisionRange", &UnitAttackAuto::VisionRange);
  registry.Register<UnitGetHit>("UnitGetHit");
  registry.Register<UnitListener>("UnitListener").Field("unit", &UnitListener::unit).Field("uAttack", &UnitListener::uAttack);
  // Register returns the type's builder, which AttackFields takes by value and extends with the
  // shared fields.
  AttackFields(registry.Register<AttackInstant>("AttackInstant"));
  AttackFields(registry.Register<AttackTarget>("AttackTarget"));
  AttackFields(registry.Register<AttackShot>("AttackShot"));
  AttackFields(registry.Register<AttackMove>("AttackMove"));
  AttackFields(registry.Register<AttackHoming>("AttackHoming"));
  AttackFields(registry.Register<AttackToss>("AttackToss"));
  registry.Register<AttackListener>("AttackListener").Field("attack", &AttackListener::attack);
  registry.Register<LogicGame>("LogicGame").Field("nAttack", &LogicGame::nAttack);
  registry.Register<Projectile>("Projectile").Field("lifetime", &Projectile::lifetime);
  registry.Register<ProjectilePool>("ProjectilePool")
      .Field("listProjectile", &ProjectilePool::listProjectile)
      .Field("poolSize", &ProjectilePool::poolSize);
  registry.Register<FxProjectile>("FxProjectile")
      .Field("ID", &FxProjectile::ID)
      .Field("fx", &FxProjectile::fx)
      .Field("fxLight", &FxProjectile::fxLight)
      .Field("moveSpeed", &FxProjectile::moveSpeed)
      .Field("timeLife", &FxProjectile::timeLife)
      .Field("timeHide", &FxProjectile::timeHide)
      .Field("fxCollision", &FxProjectile::fxCollision);
  registry.Register<CombatDemoChase>("CombatDemoChase").Field("reachShare", &CombatDemoChase::reachShare);
  registry.Register<CombatDemoAttack>("CombatDemoAttack")
      .Field("LayerAttack", &CombatDemoAttack::LayerAttack)
      .Field("VisionRange", &CombatDemoAttack::VisionRange);
  registry.Register<CombatDemoReporter>("CombatDemoReporter")
      .Field("seed", &CombatDemoReporter::seed)
      .Field("redLayer", &CombatDemoReporter::redLayer)
      .Field("blueLayer", &CombatDemoReporter::blueLayer);
}

}  // namespace Lumo
