// Makes a group of managers survive scene changes; an empty group removes itself.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class DontDestroyObject : public engine::Component {
 public:
  /// Kept across scenes when it has children at its start; an empty one is checked again a
  /// frame later and destroyed if it is still empty.
  void OnStart() override;

 private:
  engine::Routine Settle();
};

}  // namespace Lumo
