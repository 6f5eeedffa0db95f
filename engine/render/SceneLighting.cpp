// Applying a scene's look to the renderer, and the looks of boxes of the world.
#include "engine/render/SceneLighting.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

// Supplies ambient light and fog from components. SceneLighting copies its fields into the
// renderer's settings when it activates, so later edits to the fields wait for the next
// activation. LookAt then chooses, for one camera position, between the scene settings it is given
// and the smallest LightingVolume around that position.
void SceneLighting::OnActivate() {
  RenderSettings& s = GetWorld().GetSystem<Renderer>().Settings();
  s.ambient = ambient;
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
}

// The faces count as inside: size 10 reaches 5 units either way. The node's position is used, not
// its rotation or scale.
bool LightingVolume::Contains(const Vec3& point) const {
  const Vec3 d = point - GetNode().Position();
  return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f && std::abs(d.z) <= size.z * 0.5f;
}

RenderSettings LookAt(const std::vector<LightingVolume*>& volumes, const Vec3& eye, const RenderSettings& scene,
                      const LightingVolume** volume) {
  const LightingVolume* best = nullptr;
  float bestSize = 0;
  for (const LightingVolume* v : volumes) {
    if (v == nullptr || !v->IsActiveAndEnabled() || !v->Contains(eye)) continue;
    const float s = std::abs(v->size.x * v->size.y * v->size.z);
    // Smallest by volume: 4x4x4 (64) beats 10x10x10 (1000), and on a tie the earlier one in the
    // list stays.
    if (best == nullptr || s < bestSize) {
      best = v;
      bestSize = s;
    }
  }
  if (volume != nullptr) *volume = best;
  if (best == nullptr) return scene;
  RenderSettings look = scene;
  look.ambient = best->ambient;
  look.fog = best->fog;
  look.fogColor = best->fogColor;
  look.fogStart = best->fogStart;
  look.fogEnd = best->fogEnd;
  return look;
}

}  // namespace engine
