// The behaviour-tree agent of an enemy: its "UnitTask" actions become the enemy's signals.
#pragma once

#include "game/unit/UnitAI.h"

namespace Lumo {

class EnemyAI : public UnitAI {};

}  // namespace Lumo
