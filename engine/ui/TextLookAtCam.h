// Keeps a world-space label turned the way the main camera faces, so it reads upright and
// unmirrored from wherever the camera stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class TextLookAtCam : public Component {
 public:
  /// The camera's node: the first active node tagged "MainCamera" when the component starts.
  Handle<Node> mainCamera;

  void OnStart() override;
  /// After every frame call, once the camera has moved for this frame.
  void OnAfterFrame() override;
};

/// The first active node tagged "MainCamera" in the loaded scenes, or null.
Node* FindMainCameraNode(World& world);

}  // namespace engine
