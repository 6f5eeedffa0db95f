// Rigid per-bone parts of a skinned mesh.
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Pairs mesh groups with bone nodes by index and hands out the rigid pieces to draw. Parts loads
// the mesh when its name changes, then emits one piece per live, active bone; SetBones swaps the
// skeleton without touching the mesh.
void SkinnedMeshRenderer::SetBones(Node* root, const std::vector<Node*>& ordered) {
  rootBone = root;
  bones.clear();
  for (Node* n : ordered) bones.emplace_back(n);
}

std::vector<SkinnedMeshRenderer::Part> SkinnedMeshRenderer::Parts() {
  std::vector<Part> parts;
  if (mesh != loadedName || (loaded == nullptr && !mesh.empty())) {
    loadedName = mesh;
    loaded = mesh.empty() ? nullptr : LoadMesh(mesh);
  }
  if (loaded == nullptr) {
    // One box shared by all instances, made on first need; a named mesh that cannot be loaded
    // falls back to it too.
    static const MeshPtr box = MakePrimitive(PrimitiveType::Box);
    for (const Handle<Node>& bone : bones) {
      if (Node* b = bone.Get(); b != nullptr && b->ActiveInHierarchy()) {
        parts.push_back({box, 0, glm::scale(b->LocalToWorld(), boneSize)});
      }
    }
    return parts;
  }
  for (size_t i = 0; i < loaded->groups.size() && i < bones.size(); ++i) {
    if (Node* b = bones[i].Get(); b != nullptr && b->ActiveInHierarchy()) {
      parts.push_back({loaded, static_cast<int>(i), b->LocalToWorld()});
    }
  }
  return parts;
}

}  // namespace engine
