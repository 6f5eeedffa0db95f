// One attack request, built by a weapon at its attack moment and carried by EVENT_ATTACK.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace Lumo {

class Unit;

/// The raw damage of one hit, rolled anew at each call.
using CalDamage = std::function<int32_t()>;

struct DataEventAttack {
  /// The weapon's id, and the id of the attack object that serves it.
  int32_t ID = 0;
  engine::Handle<Unit> User;
  /// The aimed unit; may be none.
  engine::Handle<Unit> Target;
  engine::LayerMask LayerTarget;
  CalDamage Damage;
  /// 1, or the weapon's critical multiplier.
  float CritDamage = 1;
  engine::Vec3 From{0.0f};
  engine::Vec3 To{0.0f};
};

}  // namespace Lumo
