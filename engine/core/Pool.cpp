// Pool: clones of one original, deactivated instead of destroyed.
#include "engine/core/Pool.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

// Hands out a free clone at a new pose, or instantiates one when none is free. The clone's own
// active flag is the only mark of being free, so deactivating it by other means also returns it to
// the pool.
Node* Pool::Get(const Vec3& position, const Quat& rotation, Node* parent) {
  Node* source = original.Get();
  std::erase_if(clones, [](const Handle<Node>& h) { return h.Get() == nullptr; });
  for (auto& h : clones) {
    Node* n = h.Get();
    if (n->ActiveSelf()) continue;
    if (n->Parent() != parent) n->SetParent(parent, false);
    // Follows the reparenting, because the world pose is converted through the current parent, and
    // precedes activation, so the clone does not become active at its old place.
    n->SetPose(position, rotation);
    n->SetActive(true);
    return n;
  }
  if (source == nullptr) return nullptr;
  Node* clone = source->GetWorld().Instantiate(*source, position, rotation, parent);
  if (clone != nullptr) {
    clone->SetActive(true);
    clones.push_back(clone);
  }
  return clone;
}

void Pool::Release(Node* clone) {
  if (clone != nullptr && clone->IsAlive()) clone->SetActive(false);
}

size_t Pool::FreeCount() const {
  return static_cast<size_t>(std::count_if(clones.begin(), clones.end(), [](const Handle<Node>& h) {
    Node* n = h.Get();
    return n != nullptr && !n->ActiveSelf();
  }));
}

}  // namespace engine
