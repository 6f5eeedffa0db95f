// The world's navigation: bakes the mesh from NavSurface geometry when a scene activates, answers
// queries, and moves NavAgents as one crowd each frame (scaled time).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace engine {

class NavAgent;
class World;

struct NavCrowdSettings {
  int maxAgents = 128;
  float maxAgentRadius = 2.0f;
};

class NavSystem : public System {
 public:
  explicit NavSystem(World& world);
  ~NavSystem() override;

  int Order() const override { return -100; }
  void OnFrame(World& world) override;

  /// Rebuilds the mesh from every active NavSurface in the loaded scenes and puts the agents
  /// back on it. Returns "" or what went wrong (the mesh is then empty).
  std::string Bake();
  /// Settings used by the next bake (scene activation or Bake()).
  NavBakeSettings& BakeSettings() { return bakeSettings; }
  const NavMesh& Mesh() const { return mesh; }
  /// Bumped on every bake.
  int BakeCount() const { return bakeCount; }

  bool SamplePosition(const Vec3& point, float maxDistance, int areaMask, NavHit& hit) const {
    return mesh.SamplePosition(point, maxDistance, areaMask, hit);
  }
  NavPath CalculatePath(const Vec3& from, const Vec3& to, int areaMask = kNavAllAreas) const {
    return mesh.CalculatePath(from, to, areaMask);
  }
  void SetAreaCost(int area, float cost);

  // Called by NavAgent.
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  /// The crowd slot for the agent's area mask.
  int FilterIndexFor(int areaMask);
  dtCrowd* Crowd() { return crowd.get(); }

 private:
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  void RebuildCrowd();

  World& world;
  NavBakeSettings bakeSettings;
  NavCrowdSettings crowdSettings;
  NavMesh mesh;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  std::vector<NavAgent*> agents;  // registered while active and enabled; they remove themselves
  std::vector<int> filterMasks;
  int bakeCount = 0;
};

}  // namespace engine
