// The full enemy: a unit whose behaviour tree (EnemyAI) runs timed tasks that its attacking
// (EnemyAttackAuto) and walking (EnemyMove) properties answer.
#pragma once

#include "game/unit/Unit.h"

namespace Lumo {

class Enemy : public Unit {};

}  // namespace Lumo
