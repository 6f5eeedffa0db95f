// Triangle meshes on the CPU side: the primitives and simple mesh files (OBJ: v, vt, vn, f, g/o).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

/// A run of indices, drawn with its own transform by the skinned renderer (one group per bone).
struct MeshGroup {
  std::string name;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshGroup> groups;
  Vec3 boundsMin{0};
  Vec3 boundsMax{0};

  void ComputeBounds();
  /// The group with the name, or -1.
  int FindGroup(std::string_view groupName) const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// Unit-sized primitives centred on the origin: a 1×1×1 box, a sphere of diameter 1, a capsule
/// and a cylinder 2 high and 1 across, a 10×10 plane facing up, a 1×1 quad facing -z.
MeshPtr MakePrimitive(PrimitiveType type);
/// "box", "sphere", "capsule", "cylinder", "plane", "quad"; false for other names.
bool PrimitiveFromName(std::string_view name, PrimitiveType& out);

/// Parses OBJ text; false with `error` naming the line when it is malformed.
bool ParseObj(const std::string& text, Mesh& out, std::string& error);
/// A mesh by name: a primitive name, or a content key of an OBJ file ("meshes/crate.obj"),
/// loaded once. Null (with one logged error) when it cannot be read.
MeshPtr LoadMesh(const std::string& name);

}  // namespace engine
