/*
 * Filters the lights into scored candidates, sorts them and returns the front of the list, as
 * pointers to the caller's own lights.
 */
#include "engine/render/PointLights.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/fx/Light.h"

namespace engine {

std::vector<const Light*> PointLightsFor(const std::vector<Light*>& lights, const Vec3& eye, size_t max) {
  struct Candidate {
    const Light* light;
    float shortfall;
    float distance;
  };
  std::vector<Candidate> candidates;
  for (const Light* l : lights) {
    if (l == nullptr || !l->IsActiveAndEnabled() || l->kind == LightKind::Directional) continue;
    const float distance = glm::length(l->GetNode().Position() - eye);
    // Range 10 gives a shortfall of 0 at distance 4 and 3 at distance 13; a negative range counts
    // as 0.
    candidates.push_back({l, std::max(0.0f, distance - std::max(0.0f, l->range)), distance});
  }
  // A stable sort keeps lights that tie on both values in input order.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.shortfall != b.shortfall) return a.shortfall < b.shortfall;
    return a.distance < b.distance;
  });
  std::vector<const Light*> out;
  for (size_t i = 0; i < candidates.size() && i < max; ++i) out.push_back(candidates[i].light);
  return out;
}

}  // namespace engine
