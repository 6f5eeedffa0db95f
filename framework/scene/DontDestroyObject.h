// Makes a group of managers survive scene changes; an empty group removes itself.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class DontDestroyObject : public engine::Component {
 public:
  /// One frame after the start: destroyed when it has no children, kept across scenes otherwise.
  void OnStart() override;

 private:
  engine::Routine Settle();
};

}  // namespace Lumo
