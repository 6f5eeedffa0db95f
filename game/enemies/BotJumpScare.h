// A one-shot jump scare: the first collider to enter its volume makes the figure dart from
// `from` to `to` in `timeGo` seconds with a scream, and vanish.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Lumo {

class BotJumpScare : public engine::Component {
 public:
  // Scene fields.
  engine::Vec3 from{0.0f};
  engine::Vec3 to{0.0f};
  /// Seconds for the dart.
  float timeGo = 0.5f;

  /// It has scared once (it never scares again).
  bool isScared = false;

  /// The dart; the entering collider does not matter.
  void Scare();

  void OnTriggerBegin(engine::Collider& other) override;

 private:
  static engine::Routine Dart(BotJumpScare* self);
};

}  // namespace Lumo
