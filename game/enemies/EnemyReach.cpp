// Reachability on the navigation mesh.
#include "game/enemies/EnemyReach.h"

#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace Lumo {

// A path that gets only part of the way counts as no path.
bool PathComplete(engine::World& world, const engine::Vec3& from, const engine::Vec3& to) {
  const engine::NavPath path = world.GetSystem<engine::NavSystem>().CalculatePath(from, to, engine::kNavAllAreas);
  return path.status == engine::NavPathStatus::Complete;
}

std::optional<engine::Vec3> ReachablePoint(engine::World& world, const engine::Vec3& from, const engine::Vec3& target) {
  if (PathComplete(world, from, target)) return target;
  // Covers a target above or below the walkable level: from height 0, a target at (4, 2, 7) is
  // tried again as (4, 0, 7).
  const engine::Vec3 level(target.x, from.y, target.z);
  if (PathComplete(world, from, level)) return level;
  return std::nullopt;
}

}  // namespace Lumo
