// Alpha, interactable and input blocking summed up through the tree.
#include "engine/ui/AlphaGroup.h"

#include "engine/core/Node.h"

namespace engine {

// Disabled groups are skipped, and without any group the result is 1. A group at 0.5 under another
// at 0.5 gives 0.25.
float AlphaGroup::AlphaOf(const Node& node) {
  float a = 1;
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    for (AlphaGroup* g : n->GetComponents<AlphaGroup>()) {
      if (g->Enabled()) a *= g->alpha;
    }
  }
  return a;
}

// One enabled group that is off decides for the whole subtree; a nearer group set to true cannot
// switch it back on.
bool AlphaGroup::InteractableAt(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    for (AlphaGroup* g : n->GetComponents<AlphaGroup>()) {
      if (g->Enabled() && !g->interactable) return false;
    }
  }
  return true;
}

// Follows the same rule as InteractableAt, but for blocksInput.
bool AlphaGroup::BlocksInputAt(const Node& node) {
  for (const Node* n = &node; n != nullptr; n = n->Parent()) {
    for (AlphaGroup* g : n->GetComponents<AlphaGroup>()) {
      if (g->Enabled() && !g->blocksInput) return false;
    }
  }
  return true;
}

}  // namespace engine
