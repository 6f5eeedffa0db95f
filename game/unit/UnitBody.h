// Marks a hit box as belonging to a unit, so a physics hit on it leads back to the unit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Unit;

class UnitBody : public engine::Component {
 public:
  engine::Handle<Lumo::Unit> Unit;
};

}  // namespace Lumo
