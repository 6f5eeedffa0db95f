// Re-binds a skinned model to another skeleton, by bone name (swapped character models).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Lumo {

/// Re-binds the renderer on its own object; a bone whose name is not found keeps its old node.
class UpdateRootBone : public engine::Component {
 public:
  engine::Handle<engine::Node> RootBone;
  std::vector<engine::Handle<engine::Node>> arrBones;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;

  void UpdateRoot(engine::Node* rootbone);
  void UpdateRoot() { UpdateRoot(RootBone.Get()); }
};

/// Keeps a renderer's bone list to give it back later.
class UpdateRootBone2 : public engine::Component {
 public:
  engine::Handle<engine::Node> RootBone;
  std::vector<engine::Handle<engine::Node>> arrBones;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;

  /// Stores the renderer of this object and its current bones.
  void GetRoot();
  /// Stores `rootbone` and gives the stored bones back to the renderer.
  void UpdateRoot(engine::Node* rootbone);
  void UpdateRoot() { UpdateRoot(RootBone.Get()); }
};

}  // namespace Lumo
