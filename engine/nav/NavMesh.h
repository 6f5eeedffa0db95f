// A baked navigation mesh and the queries on it: nearest point, paths.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Area types 0..15; a mask has bit (1 << area) set for each area it allows.
constexpr int kNavAreaCount = 16;
constexpr int kNavAllAreas = -1;

/// How geometry is turned into a mesh; distances in metres, slope in degrees.
struct NavBakeSettings {
  float cellSize = 0.15f;
  float cellHeight = 0.1f;
  float agentHeight = 1.8f;
  float agentRadius = 0.4f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  int regionMinSize = 4;
  int regionMergeSize = 20;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;
};

/// Input of a bake: triangles (three vertices each) and one area per triangle (-1: obstacle).
struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangleAreas;
};

enum class NavPathStatus { Complete, Partial, None };

struct NavPath {
  NavPathStatus status = NavPathStatus::None;
  /// Straight-line corners from the start to the end point reached.
  std::vector<Vec3> corners;
  float Length() const;
};

struct NavHit {
  Vec3 position{0.0f};
  float distance = 0;
  /// Area type of the polygon hit.
  int area = 0;
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds the mesh; returns "" or what went wrong. An empty geometry gives an empty mesh.
  std::string Bake(const NavGeometry& geometry, const NavBakeSettings& settings);
  bool Empty() const;
  int PolygonCount() const;

  /// The nearest mesh point within `maxDistance` of `point` on an area of `areaMask`.
  bool SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit& hit) const;
  /// A path between the mesh points nearest to `from` and `to`. Partial when `to` cannot be reached
  /// (the path ends at the closest reachable point); None when either end is off the mesh.
  NavPath CalculatePath(const Vec3& from, const Vec3& to, int areaMask) const;
  /// Detour cost multiplier for an area type (1 by default).
  void SetAreaCost(int area, float cost);
  float AreaCost(int area) const { return areaCosts[static_cast<size_t>(area)]; }

  /// The Detour objects, for the crowd (opaque outside the nav library).
  void* DetourMesh() const;
  void* DetourQuery() const;
  /// Search box half extents used to snap points onto the mesh.
  Vec3 SnapExtents() const { return snapExtents; }

 private:
  struct Data;
  std::unique_ptr<Data> data;
  std::vector<float> areaCosts = std::vector<float>(kAreaSlots, 1.0f);
  Vec3 snapExtents{1.0f, 2.0f, 1.0f};
  static constexpr size_t kAreaSlots = 16;
};

}  // namespace engine
