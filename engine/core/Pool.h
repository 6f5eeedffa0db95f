// Reuses clones of one template instead of destroying them.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Node;

class Pool {
 public:
  Pool() = default;
  explicit Pool(Node* original) : original(original) {}
  void SetOriginal(Node* value) { original = value; }
  /// An inactive clone reactivated at the pose, or a new clone. Null without an original.
  Node* Get(const Vec3& position, const Quat& rotation, Node* parent = nullptr);
  /// Deactivates the clone so a later Get reuses it.
  void Release(Node* clone);
  size_t Size() const { return clones.size(); }
  size_t FreeCount() const;

 private:
  Handle<Node> original;
  std::vector<Handle<Node>> clones;
};

}  // namespace engine
