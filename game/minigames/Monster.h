// One icon of the cat room's tally bar: a mark for a monster hit and one for a monster missed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Monster : public engine::Component {
 public:
  engine::Handle<engine::Node> nDone;
  engine::Handle<engine::Node> nMiss;

  /// Neither mark shows.
  void Clear();
  /// Shows the hit mark or the miss mark.
  void Mark(bool isHit);
};

}  // namespace Lumo
