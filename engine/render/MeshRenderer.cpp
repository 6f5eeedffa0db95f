// Mesh lookup for MeshRenderer.
#include "engine/render/MeshRenderer.h"

namespace engine {

MeshPtr MeshRenderer::GetMesh() {
  if (mesh != loadedName) {
    loadedName = mesh;
    loaded = LoadMesh(mesh);
  }
  return loaded;
}

void MeshRenderer::SetMesh(std::string name) { mesh = std::move(name); }

}  // namespace engine
