// Switches a group of roamers on, once: when the player first enters its volume, or at once
// when the game starts from the checkpoint `ID`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class BotAreaDistance : public engine::Component {
 public:
  // Scene fields.
  std::vector<engine::Handle<engine::Node>> listBot;
  /// The checkpoint from which the group is already out.
  int32_t ID = 0;

  bool isSpawn = false;

  void Spawn();
  void OnStart() override;
  void OnTriggerBegin(engine::Collider& other) override;
};

}  // namespace Lumo
