// QuaiDiLungTung: the look ahead, the step and the turn.
#include "game/enemies/QuaiDiLungTung.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/util/Ez.h"
#include "game/unit/UnitSignal.h"

namespace Lumo {

engine::Node* QuaiDiLungTung::Face() {
  if (nFace.Get() == nullptr) nFace = GetNode().FindChild("nFace");
  return nFace.Get();
}

// The angle covers one full turn and the vector has length 1: r = 0 heads along +x, r = pi/2 along
// +z.
void QuaiDiLungTung::PickHeading() {
  r = Ez::Random(0.0f, 2.0f * std::numbers::pi_v<float>);
  vMove = engine::Vec3(std::cos(r), 0.0f, std::sin(r));
}

void QuaiDiLungTung::OnStart() { PickHeading(); }

void QuaiDiLungTung::OnFrame() {
  engine::Node* face = Face();
  const engine::Vec3 origin = face != nullptr ? face->Position() : Position();
  auto& physics = GetWorld().GetSystem<engine::PhysicsWorld>();
  // A blocked frame only picks a new heading and takes no step, so the new heading is itself swept
  // on the next frame before the wanderer moves along it.
  if (physics.SphereCast(origin, SweepRadius, vMove, SweepLength, raycastHit)) {
    PickHeading();
    return;
  }
  const float dt = Ez::TimeMod();
  GetNode().SetPosition(Position() + Normalised(vMove) * Speed * dt);
  // The arguments are x, then z, because a yaw of 0 faces +z; heading +x gives pi/2. This is not
  // the angle r, which starts from the x axis.
  const engine::Quat heading = glm::angleAxis(std::atan2(vMove.x, vMove.z), engine::kUp);
  GetNode().SetRotation(glm::slerp(GetNode().Rotation(), heading, std::clamp(dt * 5.0f, 0.0f, 1.0f)));
}

}  // namespace Lumo
