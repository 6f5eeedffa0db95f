// The grab hands' components and their scene fields, with the checks that refuse bad values.
#include "game/hands/RegisterHandComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/hands/ControlHand.h"
#include "game/hands/HandObject.h"
#include "game/hands/InteractiveObjectHold.h"
#include "game/hands/InteractiveObjectPlace.h"
#include "game/hands/InteractiveObjectPull.h"
#include "game/hands/IronStair.h"
#include "game/hands/PlayerLineHand.h"
#include "game/hands/SwingPoint.h"
#include "game/player/RegisterPlayerComponents.h"
#include "game/player/Tutorial.h"

namespace Lumo {

namespace {
/// The aim marker is a point on the screen: an interface rectangle (or, in a template, the
/// stand-in for the scene's marker).
std::string MarkerOnScreen(const ControlHand& hand) {
  // An empty marker passes here because the Required rule on the same field covers it.
  const engine::Node* n = hand.target.Get();
  if (n == nullptr || engine::IsScenePathStandIn(*n) || n->GetComponent<engine::UiRect>() != nullptr) return {};
  return "node '" + n->Name() + "' is not an interface element (no UiRect)";
}

// T is the builder's own component type, so the fields ControlHand declares are registered for the
// left and right hand alike. The builder comes back by reference, which lets the right hand chain
// its two extra fields.
template <class Builder>
Builder& HandFields(Builder& b) {
  using T = typename Builder::Type;
  // Speed must be above zero because Travel divides the distance by it, and without a positive
  // speed it would place the hand at the end at once. Arm may stay empty, since ShowParts skips a
  // null node, whereas OnFire does nothing without Hand.
  b.Field("Arm", &T::Arm)
      .Field("Hand", &T::Hand)
      .Field("HandPoint", &T::HandPoint)
      .Field("target", &T::target)
      .Field("layerCheck", &T::layerCheck)
      .Field("Range", &T::Range, engine::AboveZero())
      .Field("Speed", &T::Speed, engine::AboveZero())
      .Required("Hand", &T::Hand)
      .Required("HandPoint", &T::HandPoint)
      .Required("target", &T::target)
      .Check("target", [](const T& h) { return MarkerOnScreen(h); });
  return b;
}

// Takes and returns the builder by value, so the result of Register can be passed straight in and
// further fields chained on.
template <class Builder>
Builder InteractiveFields(Builder b) {
  b.Field("InteractivePoint", &Builder::Type::InteractivePoint);
  return b;
}

template <class Builder>
Builder& SocketFields(Builder& b) {
  using T = typename Builder::Type;
  // placeAttach is required because SocketPlace::DoSomething returns early without it and the
  // thing put down would not be fixed anywhere.
  b.Field("placeAttach", &T::placeAttach).Field("offset", &T::offset).Required("placeAttach", &T::placeAttach);
  return b;
}
}  // namespace

void RegisterHandComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // ControlHandL is the first hand type registered below, so finding it means an earlier call has
  // been here and the types are not registered twice.
  if (r.Find("ControlHandL") != nullptr) return;
  RegisterPlayerComponents();

  auto left = r.Register<ControlHandL>("ControlHandL");
  HandFields(left);
  auto right = r.Register<ControlHandR>("ControlHandR");
  HandFields(right).Field("imgFillElectric", &ControlHandR::imgFillElectric).Field("nFxElectric", &ControlHandR::nFxElectric);

  // A pick-up stored with isCollect true ignores whatever enters it.
  r.Register<HandObject>("HandObject")
      .Field("isCollect", &HandObject::isCollect)
      .Field("isLeft", &HandObject::isLeft)
      .Field("tutHand", &HandObject::tutHand)
      .Field("logic", &HandObject::logic);
  r.Register<PlayerLineHand>("PlayerLineHand")
      .Field("lineRenderer", &PlayerLineHand::lineRenderer)
      .Field("lineFrom", &PlayerLineHand::lineFrom)
      .Field("lineTo", &PlayerLineHand::lineTo);

  InteractiveFields(r.Register<InteractiveObjectHold>("InteractiveObjectHold"))
      .Field("rBody", &InteractiveObjectHold::rBody)
      .Field("handTut", &InteractiveObjectHold::handTut);
  // rBody and handTut are listed again for Pin, as InteractiveFields adds only InteractivePoint.
  InteractiveFields(r.Register<Pin>("Pin"))
      .Field("rBody", &Pin::rBody)
      .Field("handTut", &Pin::handTut)
      .Field("ps", &Pin::ps)
      .Field("box", &Pin::box);
  InteractiveFields(r.Register<InteractiveObjectPlace>("InteractiveObjectPlace"));
  // The builder needs a name here: SocketFields takes a non-const reference, which cannot bind to
  // the temporary InteractiveFields returns.
  auto pin = InteractiveFields(r.Register<PinAttach>("PinAttach"));
  SocketFields(pin).Field("iconTutHand", &PinAttach::iconTutHand).Field("box", &PinAttach::box);
  auto valve = InteractiveFields(r.Register<ObjectValveAttach>("ObjectValveAttach"));
  SocketFields(valve).Field("poison", &ObjectValveAttach::poison).Field("iconWarning", &ObjectValveAttach::iconWarning);
  // Zero Power is allowed and gives no push; a negative value would drive the object away from the
  // player.
  InteractiveFields(r.Register<InteractiveObjectPull>("InteractiveObjectPull"))
      .Field("rBody", &InteractiveObjectPull::rBody)
      .Field("Power", &InteractiveObjectPull::Power, engine::NotNegative());
  InteractiveFields(r.Register<SwingPoint>("SwingPoint")).Field("SwingSpeed", &SwingPoint::SwingSpeed, engine::AboveZero());
  // A stair stored with isMove true counts as already slid, so hands bounce off it just as they do
  // while canMove is false.
  InteractiveFields(r.Register<IronStair>("IronStair"))
      .Field("target", &IronStair::target)
      .Field("isMove", &IronStair::isMove)
      .Field("canMove", &IronStair::canMove);
}

}  // namespace Lumo
