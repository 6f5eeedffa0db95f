// Area: points of the shape, brought down onto the ground.
#include "game/bots/Area.h"

#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/util/Ez.h"

namespace Lumo {

namespace {
constexpr float kDown = 2;
constexpr float kOnMesh = 0.1f;
}  // namespace

// Looked up each time: a layer table loaded after the first use would leave a kept mask stale.
engine::LayerMask Area::GroundMask() { return engine::LayerMask::FromNames({"Ground"}); }

engine::Vec3 Area::ShapePoint(float u, float w) const {
  const engine::Vec3 p = GetNode().Position();
  if (Type == AreaType::Cube) return {p.x + (u - 0.5f) * Width, p.y, p.z + (w - 0.5f) * Height};
  const float a = u * 2 * std::numbers::pi_v<float>;
  const float r = w * Radius;
  return {p.x + std::sin(a) * r, p.y, p.z + std::cos(a) * r};
}

bool Area::CastDown(const engine::Vec3& from) {
  engine::QueryFilter filter;
  filter.mask = GroundMask();
  return GetWorld().GetSystem<engine::PhysicsWorld>().Raycast(from, {0, -1, 0}, kDown, raycastHit, filter);
}

engine::Vec3 Area::GetPosition() {
  const float u = Ez::Random(0.0f, 1.0f);
  const float w = Ez::Random(0.0f, 1.0f);
  CastDown(ShapePoint(u, w));
  engine::NavHit near;
  if (!GetWorld().GetSystem<engine::NavSystem>().SamplePosition(raycastHit.point, kOnMesh, engine::kNavAllAreas, near)) {
    CastDown(GetNode().Position());
  }
  return raycastHit.point;
}

}  // namespace Lumo
