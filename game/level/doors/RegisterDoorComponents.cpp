// The doors' components and their scene fields, with the checks that refuse bad values.
#include "game/level/doors/RegisterDoorComponents.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "framework/input/EasyTouch.h"
#include "game/hands/IronStair.h"
#include "game/hands/RegisterHandComponents.h"
#include "game/level/doors/Door.h"
#include "game/level/doors/DoorControl.h"
#include "game/level/doors/ClawElectric.h"
#include "game/level/doors/DoorElectric.h"
#include "game/level/doors/DoorPush.h"
#include "game/level/doors/DoorScan.h"
#include "game/level/doors/ElectricPoint.h"
#include "game/level/doors/RoadElectric.h"

namespace Lumo {

namespace {

// Tells the component registry which door types exist, which of their members a scene may set, and
// which values it must refuse. Two templates add the fields that related doors share, and each
// registration then chains its own. Required marks the references a type cannot work without,
// while the two check functions return an empty string for a good value and a message for a bad
// one.
template <class T>
engine::TypeBuilder<T> DoorFields(engine::TypeBuilder<T> b) {
  b.Field("InteractivePoint", &T::InteractivePoint)
      .Field("nDoor", &T::nDoor)
      .Field("nIconHand", &T::nIconHand)
      .Field("colDoor", &T::colDoor)
      .Field("timeOpen", &T::timeOpen, engine::NotNegative())
      .Field("isOpen", &T::isOpen);
  return b;
}

template <class T>
engine::TypeBuilder<T> ElectricFields(engine::TypeBuilder<T> b) {
  // DoorFields works on a copy of b, and b itself is returned, so this relies on copies of a
  // builder writing to the same registration.
  DoorFields(b)
      .Field("nDoor2", &T::nDoor2)
      .Field("valueMove", &T::valueMove)
      .Field("closeTime", &T::closeTime, engine::NotNegative());
  return b;
}

/// The claw's clip must say when the box is in place.
std::string HasGapEvent(const ClawElectric& claw) {
  const engine::Animator* a = claw.anim.Get();
  // An unset animator passes here, because the registration already lists anim as required.
  if (a == nullptr) return {};
  // The graph held in the animator's graph field comes first; Graph() is asked only when that one
  // is null.
  const engine::AnimatorGraph* g = a->graph.graph != nullptr ? a->graph.graph.get() : a->Graph();
  if (g != nullptr) {
    for (const auto& state : g->states) {
      for (const auto& e : state.events) {
        // One matching event in any state is enough. The name is the same constant that
        // ClawElectric registers its DoneGap callback under, so the check and the callback cannot
        // differ.
        if (e.name == ClawElectric::GapEvent) return {};
      }
    }
  }
  // Also reached when there is no graph at all; an empty key is then shown as "(none)" so the
  // message still reads well.
  return "the claw's animation '" + (a->graph.key.empty() ? std::string("(none)") : a->graph.key) + "' has no event '" +
         ClawElectric::GapEvent + "'";
}

/// The door button is a button (or, in a template, the stand-in for the scene's one).
std::string ButtonNode(const DoorControl& d) {
  const engine::Node* n = d.btnOpenDoor.Get();
  if (n == nullptr || engine::IsScenePathStandIn(*n) || n->GetComponent<EasyButton>() != nullptr) return {};
  return "node '" + n->Name() + "' is not a button (no EasyButton)";
}

}  // namespace

void RegisterDoorComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // Door is the first type registered below, so finding it means this function has run before; a
  // repeated call changes nothing.
  if (r.Find("Door") != nullptr) return;
  RegisterHandComponents();
  DoorFields(r.Register<Door>("Door"));
  DoorFields(r.Register<DoorPush>("DoorPush"))
      .Field("btnGreen", &DoorPush::btnGreen)
      .Field("btnRed", &DoorPush::btnRed)
      .Field("valueMove", &DoorPush::valueMove)
      .Required("nDoor", &DoorPush::nDoor);
  DoorFields(r.Register<DoorScan>("DoorScan"))
      .Field("nDoor2", &DoorScan::nDoor2)
      .Field("valueMove", &DoorScan::valueMove)
      .Field("matScan", &DoorScan::matScan)
      .Required("nDoor", &DoorScan::nDoor);
  ElectricFields(r.Register<DoorElectric>("DoorElectric")).Required("nDoor", &DoorElectric::nDoor);
  ElectricFields(r.Register<DoorElectricWithSpider>("DoorElectricWithSpider"))
      .Field("spider", &DoorElectricWithSpider::spider)
      .Required("nDoor", &DoorElectricWithSpider::nDoor)
      .Required("spider", &DoorElectricWithSpider::spider);
  // nDoor is not required, unlike for the other electric doors: the claw's OpenDoor slides no
  // panels. What DoneGap hands over, the box, its point and the stair, must be set.
  ElectricFields(r.Register<ClawElectric>("ClawElectric"))
      .Field("box", &ClawElectric::box)
      .Field("iconHand", &ClawElectric::iconHand)
      .Field("point", &ClawElectric::point)
      .Field("iconElecHand", &ClawElectric::iconElecHand)
      .Field("doorCol", &ClawElectric::doorCol)
      .Field("anim", &ClawElectric::anim)
      .Required("anim", &ClawElectric::anim)
      .Required("doorCol", &ClawElectric::doorCol)
      .Required("box", &ClawElectric::box)
      .Required("point", &ClawElectric::point)
      .Check("anim", HasGapEvent);
  r.Register<ElectricPoint>("ElectricPoint")
      .Field("InteractivePoint", &ElectricPoint::InteractivePoint)
      .Field("electricTime", &ElectricPoint::electricTime, engine::AboveZero());
  // The speed must be above zero because the ride divides the distance by it. rBody may stay
  // empty, as the platform then moves its own node.
  r.Register<RoadElectric>("RoadElectric")
      .Field("InteractivePoint", &RoadElectric::InteractivePoint)
      .Field("rBody", &RoadElectric::rBody)
      .Field("From", &RoadElectric::From)
      .Field("To", &RoadElectric::To)
      .Field("moveSpeed", &RoadElectric::moveSpeed, engine::AboveZero())
      .Required("From", &RoadElectric::From)
      .Required("To", &RoadElectric::To);
  // The unit is not a scene field: it is filled in when the player enters the trigger. The hint
  // nTut may be left out.
  r.Register<DoorControl>("DoorControl")
      .Field("btnOpenDoor", &DoorControl::btnOpenDoor)
      .Field("door", &DoorControl::door)
      .Field("nTut", &DoorControl::nTut)
      .Field("pos", &DoorControl::pos)
      .Field("isOpen", &DoorControl::isOpen)
      .Required("btnOpenDoor", &DoorControl::btnOpenDoor)
      .Check("btnOpenDoor", ButtonNode)
      .Required("door", &DoorControl::door);
}

}  // namespace Lumo
