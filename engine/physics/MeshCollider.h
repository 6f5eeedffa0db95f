// A static triangle-mesh collider (level geometry): it never belongs to a body, and only faces
// seen from the front are hit.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  /// Three vertex indices per triangle, counter-clockwise seen from the front.
  std::vector<int> indices;
  /// Scales the mesh in the node's space.
  Vec3 size{1.0f};

  /// Replaces the mesh; use this (not the fields) once the collider is in the simulation.
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
  /// "" or what is wrong with the mesh data.
  std::string Validate() const;

  ShapeParams Shape() const override {
    ShapeParams p;
    p.kind = ShapeKind::Mesh;
    p.size = size;
    p.meshRevision = revision;
    return p;
  }

 private:
  uint64_t revision = 0;
};

}  // namespace engine
