// The behaviour-tree agent of a roamer, and its jumping property (no jump is sent yet).
#pragma once

#include "game/unit/UnitAI.h"
#include "game/unit/UnitProperty.h"

namespace Lumo {

class BotAI : public UnitAI {
 public:
  void OnCreate() override;
};

class BotJump : public UnitProperty {};

}  // namespace Lumo
