// The game scene's controller: answers every attack request with a pooled attack object of the
// weapon's id (loaded as the "Attack_<id>" template when the scene has none), lifts the curtain
// and starts the music.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/core/EventCMD.h"
#include "game/combat/DataEventAttack.h"

namespace Lumo {

class Attack;

class LogicGame : public engine::Component {
 public:
  // Scene fields.
  /// The node under which attack objects live.
  engine::Handle<engine::Node> nAttack;

  std::vector<engine::Handle<Attack>> listAttack;

  /// The asset key of an id's attack template: "Attack_" and at least four digits.
  static std::string AttackKey(int32_t id);

  /// The EVENT_ATTACK listener.
  void OnAttack(const EventArg& e);
  /// An attack object for the id: a free one, a copy of a busy one, the template, or id 0.
  Attack* TakeAttack(int32_t id);
  /// Deactivates every attack object.
  void Reset();

  void OnStart() override;
  void OnDestroyed() override;

 private:
  engine::Routine RunAttack(engine::Handle<Attack> attack, DataEventAttack e);
};

}  // namespace Lumo
