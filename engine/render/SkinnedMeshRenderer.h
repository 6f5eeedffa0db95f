// A character drawn piece by piece: each part of the mesh follows one bone node rigidly.
// The bones can be re-bound (a new skin on the same skeleton, or a new skeleton).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
 public:
  /// A mesh file whose groups are the parts, in bone order (group i follows bones[i]); ""
  /// draws a box of `boneSize` at every bone.
  std::string mesh;
  Handle<Node> rootBone;
  /// Ordered bone nodes; group i of the mesh is drawn with bone i's world transform.
  std::vector<Handle<Node>> bones;
  Vec3 boneSize{0.2f, 0.2f, 0.2f};
  bool castShadows = true;

  /// Binds another skeleton: the root and the ordered bones.
  void SetBones(Node* root, const std::vector<Node*>& ordered);
  /// Each drawable part: the mesh, the group index in it and its world transform. Parts whose
  /// bone is missing or destroyed are skipped.
  struct Part {
    MeshPtr mesh;
    int group = 0;
    Mat4 model{1};
  };
  std::vector<Part> Parts();

 private:
  MeshPtr loaded;
  std::string loadedName;
};

}  // namespace engine
