// Two spike rows that extend in turn, for ever: the left one starts out; from 1 s after the start
// it goes back as the right one comes out, and the other way round after a pause.
#pragma once

#include "game/level/traps/TrapStrokes.h"

namespace Lumo {

class TrapThorn : public TrapStrokes {
 public:
  void OnStart() override;
  void Attack() override;
};

}  // namespace Lumo
