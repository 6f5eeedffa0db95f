// Draws a mesh (a primitive or a mesh file) with the node's transform and its Material.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  /// "box", "sphere", "capsule", "cylinder", "plane", "quad", or a content key ("meshes/door.obj").
  std::string mesh = "box";
  bool castShadows = true;

  /// The mesh, loaded on first use; null when it cannot be loaded.
  MeshPtr GetMesh();
  void SetMesh(std::string name);

 private:
  MeshPtr loaded;
  std::string loadedName;
};

}  // namespace engine
