// Activation stamps, the look rotation helper and the rig's registration.
#include "engine/camera/VirtualCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/AimCamera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace engine {

// Gives cameras their activation order, builds look rotations for the rigs, and registers the
// three rigs with the scene-file registry. The stamp comes from one counter shared by all virtual
// cameras, so a camera that is activated again gets a higher number and wins ties in priority.
// Activation also asks the world for the brain, which then picks among the cameras.
void VirtualCamera::OnActivate() {
  static uint64_t next = 1;
  stamp = next++;
  GetWorld().GetSystem<CameraBrain>();  // the brain exists once there is a camera for it to drive
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
  // A direction of almost no length cannot be normalised, so it gives the identity rotation.
  if (glm::length(direction) < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 d = glm::normalize(direction);
  // Up and direction must not be parallel, or their cross product vanishes. Looking straight down
  // with the default up therefore uses +z as up.
  Vec3 u = std::abs(glm::dot(d, glm::normalize(up))) > 0.9999f ? Vec3(0, 0, 1) : up;
  // The left-handed form maps +z to the direction, matching the rigs, which treat +z as forward.
  return glm::quatLookAtLH(d, u);
}

void RegisterCameraComponents() {
  auto& r = ComponentRegistry::Global();
  // The three types are registered together, so finding the first one stands for all of them.
  if (r.Find("FreeLookCamera") != nullptr) return;
  r.Register<FreeLookCamera>("FreeLookCamera")
      .Field("priority", &FreeLookCamera::priority)
      .Field("fieldOfView", &FreeLookCamera::fieldOfView)
      .Field("follow", &FreeLookCamera::follow)
      .Field("lookAt", &FreeLookCamera::lookAt)
      .Field("xAxis", &FreeLookCamera::xAxis)
      .Field("yAxis", &FreeLookCamera::yAxis)
      .Field("topHeight", &FreeLookCamera::topHeight)
      .Field("topRadius", &FreeLookCamera::topRadius)
      .Field("middleHeight", &FreeLookCamera::middleHeight)
      .Field("middleRadius", &FreeLookCamera::middleRadius)
      .Field("bottomHeight", &FreeLookCamera::bottomHeight)
      .Field("bottomRadius", &FreeLookCamera::bottomRadius)
      .Field("minDistance", &FreeLookCamera::minDistance)
      .Field("collisionRadius", &FreeLookCamera::collisionRadius);
  r.Register<AimCamera>("AimCamera")
      .Field("priority", &AimCamera::priority)
      .Field("fieldOfView", &AimCamera::fieldOfView)
      .Field("follow", &AimCamera::follow)
      .Field("lookAt", &AimCamera::lookAt)
      .Field("offset", &AimCamera::offset);
  // The running state, placed and current, is not a field, so a newly created camera jumps to its
  // destination on its first pose with a target.
  r.Register<FollowCamera>("FollowCamera")
      .Field("priority", &FollowCamera::priority)
      .Field("fieldOfView", &FollowCamera::fieldOfView)
      .Field("target", &FollowCamera::target)
      .Field("offset", &FollowCamera::offset)
      .Field("lookAtTarget", &FollowCamera::lookAtTarget)
      .Field("maxSpeed", &FollowCamera::maxSpeed);
}

}  // namespace engine
