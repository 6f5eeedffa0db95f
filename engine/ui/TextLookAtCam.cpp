// Camera-facing labels.
#include "engine/ui/TextLookAtCam.h"

#include "engine/core/World.h"

namespace engine {
namespace {

Node* FindTagged(Node& node, std::string_view tag) {
  if (!node.ActiveInHierarchy()) return nullptr;
  if (node.CompareTag(tag)) return &node;
  for (const auto& c : node.Children()) {
    if (Node* n = FindTagged(*c, tag)) return n;
  }
  return nullptr;
}

}  // namespace

Node* FindMainCameraNode(World& world) {
  for (Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
    for (const auto& root : scene->Roots()) {
      if (Node* n = FindTagged(*root, "MainCamera")) return n;
    }
  }
  return nullptr;
}

void TextLookAtCam::OnStart() {
  if (mainCamera.Get() == nullptr) mainCamera = FindMainCameraNode(GetWorld());
}

void TextLookAtCam::OnAfterFrame() {
  Node* cam = mainCamera.Get();
  if (cam == nullptr) return;
  // Facing the way the camera faces (not towards it) keeps the text unmirrored.
  GetNode().SetRotation(cam->Rotation());
}

}  // namespace engine
