// CameraObstacles: the orbit camera's sphere cast against the scene's physics.
#include "game/player/CameraObstacles.h"

#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Lumo {

// Lends the FreeLookCamera on the same node a sphere cast while this component is active, and
// takes it back on deactivation by setting an empty check. The check answers with the distance to
// the hit, or nullopt when the way is clear.
void CameraObstacles::OnActivate() {
  auto* camera = GetComponent<engine::FreeLookCamera>();
  if (camera == nullptr) {
    engine::log::Warn("camera", "CameraObstacles on '{}' has no FreeLookCamera beside it", GetNode().Path());
    return;
  }
  // The camera keeps the callback, so it holds a handle instead of this and reports no obstacle
  // once the component is gone.
  engine::Handle<CameraObstacles> self(this);
  camera->SetObstacleCheck([self](const engine::Vec3& origin, const engine::Vec3& direction, float radius,
                                  float maxDistance) -> std::optional<float> {
    CameraObstacles* me = self.Get();
    engine::PhysicsWorld* physics = me != nullptr ? me->GetWorld().FindSystem<engine::PhysicsWorld>() : nullptr;
    if (physics == nullptr) return std::nullopt;
    engine::RaycastHit hit;
    engine::QueryFilter filter;
    // Read at each cast, so a change to layers counts from the next one.
    filter.mask = me->layers;
    if (!physics->SphereCast(origin, radius, direction, maxDistance, hit, filter)) return std::nullopt;
    return hit.distance;
  });
}

void CameraObstacles::OnDeactivate() {
  if (auto* camera = GetComponent<engine::FreeLookCamera>()) camera->SetObstacleCheck({});
}

}  // namespace Lumo
