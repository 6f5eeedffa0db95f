// On an attack's explosion: the attack object goes when the explosion has played out.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Attack;

class AttackListener : public engine::Component {
 public:
  /// The attack it belongs to; the nearest one above when not set.
  engine::Handle<Attack> attack;

  void OnCreate() override;
};

}  // namespace Lumo
