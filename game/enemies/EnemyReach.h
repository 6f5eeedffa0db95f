// Whether an enemy can walk to a point: a complete path over every area of the world's
// navigation mesh, to the point itself or to the point brought down (or up) to the enemy's height.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace Lumo {

/// A complete path from `from` to `to` over all areas.
bool PathComplete(engine::World& world, const engine::Vec3& from, const engine::Vec3& to);

/// Where an enemy at `from` can go for `target`: the target itself when a complete path reaches
/// it, else (target.x, from.y, target.z) when one reaches that, else nothing.
std::optional<engine::Vec3> ReachablePoint(engine::World& world, const engine::Vec3& from, const engine::Vec3& target);

}  // namespace Lumo
