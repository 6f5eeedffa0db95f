// BotName: the tag's text follows the pool.
#include "game/bots/BotName.h"

#include "engine/core/Node.h"
#include "game/bots/LogicBot.h"

namespace Lumo {

// Ties the tag's text to a name borrowed from LogicBot's shared pool.
engine::TextLabel* BotName::Tag(engine::Node& owner) {
  if (txtName.Get() == nullptr) {
    if (engine::Node* n = owner.FindDeep("txtName")) txtName = n->GetComponent<engine::TextLabel>();
  }
  return txtName.Get();
}

void BotName::Take(engine::Node& owner) {
  // Returning first keeps a repeated Take from leaving the earlier name marked as used; the draw
  // may pick it again.
  Return();
  held = LogicBot::GetName();
  if (engine::TextLabel* tag = Tag(owner)) tag->text = held;
}

void BotName::Return() {
  if (held.empty()) return;
  LogicBot::ReturnName(held);
  held.clear();
}

}  // namespace Lumo
