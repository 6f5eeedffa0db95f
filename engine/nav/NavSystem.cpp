// NavSystem: bake on scene activation, the crowd, and the per-frame agent update.
#include "engine/nav/NavSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavSurface.h"

namespace engine {

// Gathers surfaces into one bake, runs the Detour crowd on the result and moves the agents each
// frame. Scene activation triggers Bake, which replaces the mesh and then rebuilds the crowd,
// because the crowd points into the mesh. Agents add and remove themselves and are kept in a plain
// list of pointers, so they rejoin after each rebuild. Area masks map to crowd filter slots, with
// the position in filterMasks as the slot number.
void NavSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavSystem::NavSystem(World& world) : world(world) {
  world.OnSceneActivated([this](Scene&) {
    const std::string error = Bake();
    if (!error.empty()) log::Error("nav", "navigation bake failed: {}", error);
  });
}

NavSystem::~NavSystem() {
  // Agents may outlive the system, and a null pointer tells their OnDeactivate and Warp that there
  // is nothing to call.
  for (NavAgent* agent : agents) agent->system = nullptr;
}

std::string NavSystem::Bake() {
  if (auto found = world.FindComponents<NavMeshSettings>(); !found.empty()) bakeSettings = *found.front();
  NavGeometry geometry;
  size_t surfaces = 0;
  for (NavSurface* surface : world.FindComponents<NavSurface>()) {
    if (!surface->Enabled()) continue;
    const size_t before = geometry.vertices.size();
    surface->AppendTriangles(geometry.vertices);
    int area = surface->walkable ? surface->area : -1;
    if (surface->walkable && (area < 0 || area >= kNavAreaCount)) {
      log::Warn("nav", "NavSurface on '{}' has area {}, outside 0..15; using 0", surface->GetNode().Path(), area);
      area = 0;
    }
    // Bake needs one area per triangle, so the count comes from what the surface appended: a plane
    // adds 6 vertices and 2 areas, a box 36 and 12.
    geometry.triangleAreas.insert(geometry.triangleAreas.end(), (geometry.vertices.size() - before) / 3, area);
    ++surfaces;
  }
  std::string error = mesh.Bake(geometry, bakeSettings);
  ++bakeCount;
  // Runs after a failed bake too, since the old mesh is already gone and the old crowd must not be
  // used with it.
  RebuildCrowd();
  if (error.empty() && surfaces > 0) {
    log::Debug("nav", "baked {} polygons from {} surfaces", mesh.PolygonCount(), surfaces);
  }
  return error;
}

void NavSystem::SetAreaCost(int area, float cost) {
  mesh.SetAreaCost(area, cost);
  if (crowd == nullptr) return;
  for (size_t i = 0; i < filterMasks.size(); ++i) crowd->getEditableFilter(static_cast<int>(i))->setAreaCost(area + 1, cost);
}

void NavSystem::RebuildCrowd() {
  for (NavAgent* agent : agents) agent->crowdIndex = -1;
  crowd.reset();
  if (mesh.Empty()) return;
  crowd.reset(dtAllocCrowd());
  if (crowd == nullptr ||
      !crowd->init(crowdSettings.maxAgents, crowdSettings.maxAgentRadius, static_cast<dtNavMesh*>(mesh.DetourMesh()))) {
    log::Error("nav", "could not start the agent crowd");
    crowd.reset();
    return;
  }
  // The new crowd's filters are unconfigured. Emptying the list first makes FilterIndexFor set
  // each one up again, in the same order, instead of finding the mask and returning early.
  std::vector<int> masks = std::move(filterMasks);
  filterMasks.clear();
  for (int mask : masks) FilterIndexFor(mask);
  for (NavAgent* agent : agents) agent->Attach(*this);
}

int NavSystem::FilterIndexFor(int areaMask) {
  for (size_t i = 0; i < filterMasks.size(); ++i) {
    if (filterMasks[i] == areaMask) return static_cast<int>(i);
  }
  if (filterMasks.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
    log::Warn("nav", "more than {} distinct agent area masks; mask {} shares the first", DT_CROWD_MAX_QUERY_FILTER_TYPE,
              areaMask);
    return 0;
  }
  filterMasks.push_back(areaMask);
  const int index = static_cast<int>(filterMasks.size()) - 1;
  // Without a crowd the mask is just recorded, and RebuildCrowd configures its filter later.
  if (crowd != nullptr) {
    dtQueryFilter* filter = crowd->getEditableFilter(index);
    filter->setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter->setExcludeFlags(0);
    for (int a = 0; a < kNavAreaCount; ++a) filter->setAreaCost(a + 1, mesh.AreaCost(a));
  }
  return index;
}

void NavSystem::AddAgent(NavAgent& agent) {
  if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
  agent.Attach(*this);
}

void NavSystem::RemoveAgent(NavAgent& agent) {
  agent.Detach();
  agents.erase(std::remove(agents.begin(), agents.end(), &agent), agents.end());
}

void NavSystem::OnFrame(World& w) {
  const float dt = static_cast<float>(w.Time().deltaTime);
  if (crowd == nullptr || dt <= 0.0f || agents.empty()) return;
  for (NavAgent* agent : agents) {
    // Settings go in before the update, so a changed speed or radius already counts in this
    // frame's step.
    if (agent->SettingsChanged()) agent->ApplySettings();
  }
  crowd->update(dt, nullptr);
  // The loop runs over a copy, so a change to the agent list during these calls does not
  // invalidate the iteration.
  const std::vector<NavAgent*> current = agents;
  for (NavAgent* agent : current) agent->AfterCrowdUpdate(dt);
}

}  // namespace engine
