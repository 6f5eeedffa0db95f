// The doors' components and their scene fields.
#include "game/level/doors/RegisterDoorComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/hands/RegisterHandComponents.h"
#include "game/level/doors/Door.h"

namespace Lumo {

void RegisterDoorComponents() {
  auto& r = engine::ComponentRegistry::Global();
  if (r.Find("Door") != nullptr) return;
  RegisterHandComponents();
  r.Register<Door>("Door")
      .Field("InteractivePoint", &Door::InteractivePoint)
      .Field("nDoor", &Door::nDoor)
      .Field("nIconHand", &Door::nIconHand)
      .Field("colDoor", &Door::colDoor)
      .Field("timeOpen", &Door::timeOpen, engine::NotNegative())
      .Field("isOpen", &Door::isOpen);
}

}  // namespace Lumo
