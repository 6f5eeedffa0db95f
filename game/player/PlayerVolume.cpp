// PlayerVolume: the player's colliders inside a volume, counted.
#include "game/player/PlayerVolume.h"

#include "engine/physics/Collider.h"

namespace Lumo {

engine::Node* PlayerVolume::PlayerOf(const engine::Collider& other) {
  engine::Node* parent = other.GetNode().Parent();
  return parent != nullptr && parent->CompareTag("Player") ? parent : nullptr;
}

bool PlayerVolume::Enter(const engine::Collider& other) {
  if (PlayerOf(other) == nullptr) return false;
  // Read before the insert: the first capsule finds the set empty and returns true, the second
  // returns false.
  const bool first = inside.empty();
  inside.insert(other.Id());
  return first;
}

bool PlayerVolume::Exit(const engine::Collider& other) {
  // A collider that was never counted must not report an exit, even when the set is empty.
  if (inside.erase(other.Id()) == 0) return false;
  return inside.empty();
}

}  // namespace Lumo
