// Choosing the live virtual camera and moving the rendering camera.
#include "engine/camera/CameraBrain.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

// Chooses one live virtual camera each frame and puts its pose on the rendering camera. OnFrame
// passes the frame time to Update, which does both the choice and the move, while SetOutput only
// changes which camera Update moves.
void CameraBrain::SetOutput(Camera* camera) { output = camera; }

void CameraBrain::OnFrame(World& world) { Update(world, static_cast<float>(world.Time().deltaTime)); }

void CameraBrain::Update(World& world, float dt) {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : world.CachedComponents<VirtualCamera>()) {
    if (!v->IsActiveAndEnabled()) continue;
    // With equal priority the later activation wins: of two cameras at 10 with stamps 4 and 7, the
    // second goes live.
    if (best == nullptr || v->priority > best->priority ||
        (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp())) {
      best = v;
    }
  }
  // Done before the output is looked up, so Live() is right even when there is no camera to move.
  if (best != live.Get()) {
    log::Debug("camera", "live camera: {}", best != nullptr ? best->GetNode().Path() : std::string("none"));
    live = best;
  }
  if (best == nullptr) return;
  Camera* cam = output.Get();
  if (cam == nullptr) cam = Camera::Main(world);
  if (cam == nullptr) return;
  CameraPose pose = best->ComputePose(dt);
  cam->GetNode().SetPose(pose.position, pose.rotation);
  if (best->fieldOfView > 0) cam->fieldOfView = best->fieldOfView;
}

}  // namespace engine
