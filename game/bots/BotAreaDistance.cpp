// BotAreaDistance: the group's one switch-on.
#include "game/bots/BotAreaDistance.h"

#include "engine/core/Node.h"
#include "framework/data/GlobalData.h"

namespace Lumo {

// A matching checkpoint at start and a trigger entry both lead to Spawn, whose isSpawn flag lets
// the first call activate the nodes and ignores later ones.
void BotAreaDistance::OnStart() {
  if (GlobalData::CheckPoint().ID == ID) Spawn();
}

void BotAreaDistance::OnTriggerBegin(engine::Collider& /*other*/) { Spawn(); }

void BotAreaDistance::Spawn() {
  if (isSpawn) return;
  isSpawn = true;
  for (const auto& h : listBot) {
    if (engine::Node* n = h.Get()) n->SetActive(true);
  }
}

}  // namespace Lumo
