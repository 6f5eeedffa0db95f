// Which of a trigger volume's visitors is the player, and when the player as a whole comes in and
// goes out: the player carries two capsules, so it enters with the first and leaves with the last.
#pragma once

#include <cstdint>
#include <set>

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace Lumo {

/// Main thread only. One per volume, fed from its trigger calls.
class PlayerVolume {
 public:
  /// The player's node when `other` is one of its colliders (its parent is tagged "Player").
  static engine::Node* PlayerOf(const engine::Collider& other);

  /// From OnTriggerBegin: true when this collider brings the player in.
  bool Enter(const engine::Collider& other);
  /// From OnTriggerEnd: true when this collider takes the player out.
  bool Exit(const engine::Collider& other);
  bool PlayerInside() const { return !inside.empty(); }

 private:
  std::set<uint64_t> inside;  // ids of the player's colliders in the volume
};

}  // namespace Lumo
