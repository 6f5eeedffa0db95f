// Building Bullet shapes from collider settings, and the inside tests rays need.
#include "engine/physics/detail/BulletShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

namespace engine::detail {
namespace {
// Turns a collider's settings into a Bullet collision shape and tells whether a point lies inside
// a box, sphere or capsule. MakeShape and ContainsPoint derive their dimensions from the key by
// the same formulas, so the two must change together or the test stops matching the simulated
// shape. ContainsPoint uses the key stored in the record as built and places it through
// SimulatedPose. A mesh shape points into arrays held by the record, so the record must outlive
// it.
constexpr float kInsideTolerance = 1e-5f;
constexpr float kBoxMargin = 0.04f;

float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Capsule radius and full height after the node's scale.
void ScaledCapsule(const ColliderKey& key, float& radius, float& height) {
  // An axis outside 0 to 2 is clamped, so 7 acts as 2 (z) and the indexing below stays in range.
  const int axis = std::clamp(key.shape.axis, 0, 2);
  float across = 0;
  for (int i = 0; i < 3; ++i) {
    // A capsule's cross-section is round, so the larger of the two scales across the axis wins:
    // scale (2, 1, 3) along y gives 3.
    if (i != axis) across = std::max(across, key.scale[i]);
  }
  radius = std::abs(key.shape.radius) * across;
  // The height never drops below the two caps, which keeps the cylinder part from going negative:
  // radius 1 with a scaled height of 1.5 becomes height 2, a plain ball.
  height = std::max(std::abs(key.shape.height) * key.scale[axis], 2 * radius);
}
}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const ColliderKey& key, ColliderRecord& rec) {
  switch (key.shape.kind) {
    case ShapeKind::Box: {
      const Vec3 half = glm::abs(key.shape.size * key.scale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // A margin larger than half the thinnest side would turn the box inside out.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min(half.x, std::min(half.y, half.z))));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::abs(key.shape.radius) * MaxOf(key.scale));
    case ShapeKind::Capsule: {
      float radius = 0, height = 0;
      ScaledCapsule(key, radius, height);
      // Bullet wants the distance between the cap centres, not the full height: height 3 with
      // radius 0.5 passes 2.
      const float cylinder = height - 2 * radius;
      switch (std::clamp(key.shape.axis, 0, 2)) {
        case 0:
          return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
          return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
          return std::make_unique<btCapsuleShape>(radius, cylinder);
      }
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      const std::string problem = mesh.Validate();
      if (!problem.empty()) {
        log::Error("physics", "mesh collider on '{}' is ignored: {}", collider.GetNode().Path(), problem);
        return nullptr;
      }
      if (mesh.indices.empty()) return nullptr;
      const Vec3 scale = key.shape.size * key.scale;
      // Bullet keeps pointers to these arrays rather than copies, so refilling them pulls the
      // memory from under any mesh shape built earlier from this record.
      rec.meshVertices.clear();
      rec.meshVertices.reserve(mesh.vertices.size());
      for (const Vec3& v : mesh.vertices) rec.meshVertices.push_back(ToBt(v * scale));
      rec.meshIndices = mesh.indices;
      rec.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(rec.meshVertices.size()), &rec.meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
      return std::make_unique<btBvhTriangleMeshShape>(rec.meshArray.get(), true);
    }
  }
  return nullptr;
}

btTransform SimulatedPose(const ColliderRecord& rec) {
  if (rec.object != nullptr) return rec.object->getWorldTransform();
  if (rec.body != nullptr && rec.body->rb != nullptr) return rec.body->rb->getWorldTransform() * rec.localPose;
  return btTransform::getIdentity();
}

bool ContainsPoint(const ColliderRecord& rec, const btVector3& point) {
  if (!rec.hasBuilt) return false;
  const ColliderKey& key = rec.built;
  // In the shape's own space the tests below can ignore rotation and position.
  const btVector3 local = SimulatedPose(rec).invXform(point);
  switch (key.shape.kind) {
    case ShapeKind::Box: {
      const Vec3 half = glm::abs(key.shape.size * key.scale) * 0.5f;
      return std::abs(local.x()) < half.x - kInsideTolerance && std::abs(local.y()) < half.y - kInsideTolerance &&
             std::abs(local.z()) < half.z - kInsideTolerance;
    }
    case ShapeKind::Sphere: {
      const float r = std::abs(key.shape.radius) * MaxOf(key.scale);
      return local.length() < r - kInsideTolerance;
    }
    case ShapeKind::Capsule: {
      float radius = 0, height = 0;
      ScaledCapsule(key, radius, height);
      const int axis = std::clamp(key.shape.axis, 0, 2);
      const float half = 0.5f * height - radius;
      btVector3 nearest(0, 0, 0);
      // The closest point on the segment between the cap centres. With radius 0.5 and height 2 the
      // segment ends at 0.5, so a point 0.9 along the axis is 0.4 away and inside.
      nearest[axis] = std::clamp(local[axis], -half, half);
      return (local - nearest).length() < radius - kInsideTolerance;
    }
    case ShapeKind::Mesh:
      return false;
  }
  return false;
}

}  // namespace engine::detail
