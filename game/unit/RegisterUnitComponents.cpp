// The unit components and their scene fields, in one place.
#include "game/unit/RegisterUnitComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/bt/BtComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/RegisterPhysics.h"
#include "framework/RegisterFrameworkComponents.h"
#include "game/unit/AutoMoving.h"
#include "game/unit/AutoMovingMapPath.h"
#include "game/unit/MapPath.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitAI.h"
#include "game/unit/UnitAnimation.h"
#include "game/unit/UnitBody.h"
#include "game/unit/UnitIdle.h"
#include "game/unit/UnitMove.h"

namespace Lumo {

// Fills the global component registry with the unit classes, tying each text name to a type and to
// the fields that can be set by name. The entry "Unit" doubles as the mark that the work is done,
// so a repeated call returns at once. The framework, physics, animation and behaviour-tree
// registrations run ahead of the unit classes.
void RegisterUnitComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("Unit") != nullptr) return;
  RegisterFrameworkComponents();
  // Physics is looked up on its own, because it may have been registered before this call.
  if (registry.Find("Rigidbody") == nullptr) engine::RegisterPhysicsComponents();
  engine::RegisterAnimComponents();
  engine::RegisterBtComponents();
  // nFace may stay unset in a scene; the unit then takes its child of that name.
  registry.Register<Unit>("Unit").Field("ID", &Unit::ID).Field("nFace", &Unit::nFace);
  registry.Register<UnitIdle>("UnitIdle");
  registry.Register<UnitAnimation>("UnitAnimation");
  registry.Register<UnitBody>("UnitBody").Field("Unit", &UnitBody::Unit);
  registry.Register<UnitMove>("UnitMove")
      .Field("moveSolution", &UnitMove::moveSolution)
      .Field("layerGround", &UnitMove::layerGround)
      .Field("MoveSpeed", &UnitMove::MoveSpeed);
  registry.Register<UnitAI>("UnitAI")
      .Field("tree", &UnitAI::tree)
      .Field("restartWhenDone", &UnitAI::restartWhenDone);
  registry.Register<MapPath>("MapPath")
      .Field("ID", &MapPath::ID)
      .Field("mapPathEvent", &MapPath::mapPathEvent)
      .Field("ConnectTo", &MapPath::ConnectTo);
  registry.Register<AutoMoving>("AutoMoving").Field("ID", &AutoMoving::ID).Field("Speed", &AutoMoving::Speed).Field("TurnRate", &AutoMoving::TurnRate);
  // The fields shared with AutoMoving are listed again, so a field added there has to be added
  // here as well.
  registry.Register<AutoMovingMapPath>("AutoMovingMapPath")
      .Field("ID", &AutoMovingMapPath::ID)
      .Field("Speed", &AutoMovingMapPath::Speed)
      .Field("TurnRate", &AutoMovingMapPath::TurnRate);
}

}  // namespace Lumo
