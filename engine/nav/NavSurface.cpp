// NavSurface: the world-space triangles of a box or plane.
#include "engine/nav/NavSurface.h"

#include <array>

#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {

void AddQuad(std::vector<Vec3>& out, const Mat4& m, const std::array<Vec3, 4>& local, const Vec3& outward) {
  std::array<Vec3, 4> w;
  for (size_t i = 0; i < 4; ++i) w[i] = Vec3(m * Vec4(local[i], 1.0f));
  const Vec3 worldOutward = Vec3(m * Vec4(outward, 0.0f));
  // Wind each triangle so its normal (cross of the first two edges, as Recast computes it) points out;
  // a mirrored transform would otherwise turn floors upside down.
  auto tri = [&](const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 n = glm::cross(b - a, c - a);
    out.push_back(a);
    if (glm::dot(n, worldOutward) >= 0.0f) {
      out.push_back(b);
      out.push_back(c);
    } else {
      out.push_back(c);
      out.push_back(b);
    }
  };
  tri(w[0], w[1], w[2]);
  tri(w[0], w[2], w[3]);
}

}  // namespace

void NavSurface::OnCreate() { GetWorld().GetSystem<NavSystem>(); }

void NavSurface::AppendTriangles(std::vector<Vec3>& out) const {
  const Mat4& m = GetNode().LocalToWorld();
  const Vec3 h = size * 0.5f;
  const Vec3 c = center;
  auto p = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
  AddQuad(out, m, {p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1)}, kUp);
  if (size.y <= 0.0f) return;
  AddQuad(out, m, {p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1)}, -kUp);
  AddQuad(out, m, {p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1)}, kForward);
  AddQuad(out, m, {p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1)}, -kForward);
  AddQuad(out, m, {p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1)}, kRight);
  AddQuad(out, m, {p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1)}, -kRight);
}

}  // namespace engine
