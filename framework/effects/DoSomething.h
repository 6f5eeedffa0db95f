// Editing operations on a node and all its descendants: shadows off, colliders off or on, meshes
// removed.
#pragma once

#include "engine/core/Component.h"

namespace Lumo {

class DoSomething : public engine::Component {
 public:
  /// Switches shadow casting off on the mesh renderers of active nodes.
  void Do();
  void RemoveCollider();
  /// On nodes active in the scene: enables every collider, and gives a node with a mesh
  /// renderer but no collider a mesh collider of its mesh.
  void AddCollider();
  /// Destroys every mesh renderer at once.
  void RemoveMesh();
};

}  // namespace Lumo
