// Puts the live virtual camera's pose on the rendering camera each frame; one is live at a
// time, and a change of live camera is a cut.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/System.h"

namespace engine {

class Camera;

/// Main thread only.
class CameraBrain : public System {
 public:
  explicit CameraBrain(World&) {}
  /// After the components' frame calls and routines, before drawing.
  void OnFrame(World& world) override;
  int Order() const override { return 50; }

  /// The live virtual camera after the last frame, or null.
  VirtualCamera* Live() const { return live.Get(); }
  /// The camera that is moved; the main camera when unset.
  void SetOutput(Camera* camera);
  /// Picks the live camera and places the output now (tests, or right after a scene loads).
  void Update(World& world, float dt);

 private:
  Handle<VirtualCamera> live;
  Handle<Camera> output;
};

}  // namespace engine
