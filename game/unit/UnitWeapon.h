// What a unit needs of the weapons on its nodes: their data id and their start. The combat
// library's Weapon is the kind the game uses; units stand without it.
#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "framework/components/IdComponent.h"

namespace Lumo {

class Unit;

class UnitWeapon : public IdComponent {
 public:
  /// Loads the weapon's numbers for its owner: true when ready, false (reported) without a row.
  virtual engine::Task<bool> Init(int32_t id, Unit* u) = 0;
};

}  // namespace Lumo
