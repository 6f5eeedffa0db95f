// NavMesh: one-tile Recast bake and Detour queries.
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Assert.h"

namespace engine {

namespace {

// Turns triangles into a single-tile navigation mesh and answers nearest-point and path queries on
// it. Bake voxelises the triangles with Recast, reduces them to polygons and hands those to
// Detour, storing the result in Data only once it is complete. The queries build a filter from the
// caller's area mask and the stored area costs on each call, so a cost change needs no new bake.
// They find nothing until a bake has produced polygons.
constexpr int kMaxQueryNodes = 2048;
// A route through more polygons than this is cut off, and CalculatePath then reports it as Partial
// because its last polygon is not the goal's.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;

// Our area types 0..15 are Recast areas 1..16 (0 is Recast's "not walkable"); a polygon's flags
// carry one bit per area so that Detour filters can take our masks as they are.
unsigned char RecastArea(int area) { return static_cast<unsigned char>(area + 1); }

// Frees a Recast object when it leaves scope, so each early error return in Bake releases what was
// allocated up to then.
template <class T, void (*Free)(T*)>
struct Owned {
  T* ptr = nullptr;
  ~Owned() {
    if (ptr != nullptr) Free(ptr);
  }
};

}  // namespace

float NavPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

// A bake without polygons leaves both pointers null, which Detour's free functions accept. The
// query goes first because it refers to the mesh.
struct NavMesh::Data {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  int polygons = 0;
  ~Data() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

// Defined here rather than in the header because unique_ptr needs the complete Data type to
// destroy it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::Empty() const { return data == nullptr || data->polygons == 0; }
int NavMesh::PolygonCount() const { return data == nullptr ? 0 : data->polygons; }
void* NavMesh::DetourMesh() const { return data == nullptr ? nullptr : data->mesh; }
void* NavMesh::DetourQuery() const { return data == nullptr ? nullptr : data->query; }

void NavMesh::SetAreaCost(int area, float cost) {
  VEXA_ASSERT(area >= 0 && area < static_cast<int>(kAreaSlots), "SetAreaCost takes an area type 0..15");
  VEXA_ASSERT(cost >= 1.0f, "area costs below 1 break Detour's path search; use 1 or more");
  areaCosts[static_cast<size_t>(area)] = cost;
}

std::string NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& s) {
  // The old mesh goes before anything can fail, so after an error the object is empty rather than
  // stale. Pointers taken earlier from DetourMesh or DetourQuery are invalid from here on.
  data.reset();
  const size_t triCount = geometry.vertices.size() / 3;
  if (geometry.vertices.size() % 3 != 0 || geometry.triangleAreas.size() != triCount) {
    return "geometry needs three vertices and one area per triangle";
  }
  bool anyWalkable = std::any_of(geometry.triangleAreas.begin(), geometry.triangleAreas.end(), [](int a) { return a >= 0; });
  // Having nothing to walk on is a valid result, not an error: obstacles alone give an empty mesh
  // and an empty message.
  if (!anyWalkable) {
    data = std::make_unique<Data>();
    return {};
  }

  std::vector<float> verts(geometry.vertices.size() * 3);
  for (size_t i = 0; i < geometry.vertices.size(); ++i) {
    verts[i * 3] = geometry.vertices[i].x;
    verts[i * 3 + 1] = geometry.vertices[i].y;
    verts[i * 3 + 2] = geometry.vertices[i].z;
  }
  std::vector<int> tris(triCount * 3);
  // Triangles do not share vertices in the input, so the index list is simply 0, 1, 2 and so on.
  for (size_t i = 0; i < tris.size(); ++i) tris[i] = static_cast<int>(i);
  const int nverts = static_cast<int>(geometry.vertices.size());
  const int ntris = static_cast<int>(triCount);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // World sizes become cell counts, rounded to the cautious side: height and radius up, climb
  // down. With the defaults a radius of 0.4 over cells of 0.15 is 2.67, so 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region limits are areas in cells, given as the side of a square: the defaults 4 and 20 become
  // 16 and 400 cells.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
  if (solid.ptr == nullptr || !rcCreateHeightfield(&ctx, *solid.ptr, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return "could not allocate the height field";
  }
  // Walkable triangles keep their area only where the slope allows; obstacles are never walkable,
  // yet they still fill the height field so agents go round them.
  std::vector<unsigned char> areas(triCount, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
  for (size_t i = 0; i < triCount; ++i) {
    const int area = geometry.triangleAreas[i];
    // Replaces Recast's generic walkable mark with our own area. Area 3 is stored as 4, while an
    // obstacle or a slope that is too steep stays at 0.
    areas[i] = (area < 0 || areas[i] == RC_NULL_AREA) ? RC_NULL_AREA : RecastArea(area);
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid.ptr, cfg.walkableClimb)) {
    return "could not rasterise the geometry";
  }
  // The order matters. This filter can make low steps walkable again, so it runs before the two
  // that remove ledges and spans without headroom; run later, it could undo their work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.ptr);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.ptr);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.ptr);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
  if (chf.ptr == nullptr || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.ptr, *chf.ptr)) {
    return "could not build the compact height field";
  }
  // Shrinking the floor by the agent's radius lets the path search treat the agent as a point: its
  // centre may reach the mesh edge without its body entering a wall.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.ptr)) return "could not erode the walkable area";
  if (!rcBuildDistanceField(&ctx, *chf.ptr)) return "could not build the distance field";
  if (!rcBuildRegions(&ctx, *chf.ptr, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "could not build regions";

  Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
  if (cset.ptr == nullptr || !rcBuildContours(&ctx, *chf.ptr, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.ptr)) {
    return "could not trace contours";
  }
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
  if (pmesh.ptr == nullptr || !rcBuildPolyMesh(&ctx, *cset.ptr, cfg.maxVertsPerPoly, *pmesh.ptr)) {
    return "could not build polygons";
  }
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
  if (dmesh.ptr == nullptr ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh.ptr, *chf.ptr, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.ptr)) {
    return "could not build the detail mesh";
  }

  auto built = std::make_unique<Data>();
  built->polygons = pmesh.ptr->npolys;
  // Floors narrower than the agent can vanish in the erosion. That counts as a successful empty
  // bake, and it returns here because Detour cannot build a tile without polygons.
  if (pmesh.ptr->npolys == 0) {
    data = std::move(built);
    return {};
  }
  for (int i = 0; i < pmesh.ptr->npolys; ++i) {
    const unsigned char a = pmesh.ptr->areas[i];
    // Recast area 1 gets bit 0 and area 4 gets bit 3, value 8, which matches a mask made with 1 <<
    // area. A polygon with no flags passes no filter.
    pmesh.ptr->flags[i] = (a >= 1 && a <= kAreaSlots) ? static_cast<unsigned short>(1u << (a - 1)) : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh.ptr->verts;
  params.vertCount = pmesh.ptr->nverts;
  params.polys = pmesh.ptr->polys;
  params.polyAreas = pmesh.ptr->areas;
  params.polyFlags = pmesh.ptr->flags;
  params.polyCount = pmesh.ptr->npolys;
  params.nvp = pmesh.ptr->nvp;
  params.detailMeshes = dmesh.ptr->meshes;
  params.detailVerts = dmesh.ptr->verts;
  params.detailVertsCount = dmesh.ptr->nverts;
  params.detailTris = dmesh.ptr->tris;
  params.detailTriCount = dmesh.ptr->ntris;
  // Detour takes these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.ptr->bmin);
  rcVcopy(params.bmax, pmesh.ptr->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return "could not create the Detour mesh data";
  built->mesh = dtAllocNavMesh();
  if (built->mesh == nullptr) {
    dtFree(navData);
    return "could not allocate the Detour mesh";
  }
  // DT_TILE_FREE_DATA makes the mesh the owner of navData once init succeeds. Until then the
  // buffer must be freed here.
  if (dtStatusFailed(built->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    dtFree(navData);
    return "could not initialise the Detour mesh";
  }
  built->query = dtAllocNavMeshQuery();
  if (built->query == nullptr || dtStatusFailed(built->query->init(built->mesh, kMaxQueryNodes))) {
    return "could not initialise the Detour query";
  }
  // Half extents of the snapping box. The default agent, radius 0.4 and height 1.8, gets (1, 2,
  // 1); a radius of 0.75 widens it to 1.5 on X and Z.
  snapExtents = Vec3(std::max(1.0f, s.agentRadius * 2), std::max(2.0f, s.agentHeight), std::max(1.0f, s.agentRadius * 2));
  data = std::move(built);
  return {};
}

namespace {

dtQueryFilter MakeFilter(int areaMask, const std::vector<float>& costs) {
  dtQueryFilter filter;
  // The low 16 bits are the area bits, so kNavAllAreas (-1) becomes 0xffff and a mask of 5 allows
  // areas 0 and 2. Costs shift by one slot to match the stored Recast areas.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
  for (size_t i = 0; i < costs.size(); ++i) filter.setAreaCost(static_cast<int>(i) + 1, costs[i]);
  return filter;
}

}  // namespace

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit& hit) const {
  if (Empty() || maxDistance < 0) return false;
  const dtQueryFilter filter = MakeFilter(areaMask, areaCosts);
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(data->query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0) return false;
  const Vec3 found(nearest[0], nearest[1], nearest[2]);
  const float distance = glm::distance(found, point);
  // The search covers a box, whose corners lie further away than maxDistance. With a limit of 1, a
  // point offset by 0.9 on both X and Z is 1.27 away and is rejected. The hit is left untouched on
  // failure.
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  data->mesh->getPolyArea(ref, &area);
  hit.position = found;
  hit.distance = distance;
  hit.area = area - 1;
  return true;
}

NavPath NavMesh::CalculatePath(const Vec3& from, const Vec3& to, int areaMask) const {
  NavPath path;
  if (Empty()) return path;
  const dtQueryFilter filter = MakeFilter(areaMask, areaCosts);
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  float start[3];
  float end[3];
  data->query->findNearestPoly(&from.x, &snapExtents.x, &filter, &startRef, start);
  data->query->findNearestPoly(&to.x, &snapExtents.x, &filter, &endRef, end);
  if (startRef == 0 || endRef == 0) return path;

  dtPolyRef polys[kMaxPathPolys];
  int npolys = 0;
  const dtStatus status = data->query->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
  if (dtStatusFailed(status) || npolys == 0) return path;
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  float target[3] = {end[0], end[1], end[2]};
  // When the goal is out of reach, the end point moves onto the last polygon that was reached, so
  // the corners stop at the spot there closest to the goal.
  if (partial) data->query->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);

  float corners[kMaxCorners * 3];
  int ncorners = 0;
  data->query->findStraightPath(start, target, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxCorners);
  for (int i = 0; i < ncorners; ++i) path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

}  // namespace engine
