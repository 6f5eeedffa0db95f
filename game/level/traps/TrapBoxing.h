// Two boxing arms that punch out together and come back, for ever, from 1 s after the start.
#pragma once

#include "game/level/traps/TrapStrokes.h"

namespace Lumo {

class TrapBoxing : public TrapStrokes {
 public:
  void Attack() override;
};

}  // namespace Lumo
