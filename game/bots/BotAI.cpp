// BotAI: the roamer's tree asks its unit whether it has arrived.
#include "game/bots/BotAI.h"

#include "game/bots/UnitBot.h"

namespace Lumo {

void BotAI::OnCreate() {
  UnitAI::OnCreate();
  // Whichever of the two is made second binds the query.
  if (auto* b = GetComponent<UnitBot>()) {
    RegisterQuery("HasReachedDestination", *b, [b] { return b->HasReachedDestination(); });
  }
}

}  // namespace Lumo
