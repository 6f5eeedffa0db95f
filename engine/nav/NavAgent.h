// An agent that walks the navigation mesh towards a destination, avoiding other agents. The node
// follows the agent each frame; to put it somewhere else, Warp it.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"

namespace engine {

class NavSystem;

class NavAgent : public Component {
 public:
  // Settings (scene fields).
  float speed = 3.5f;
  /// Degrees per second the node turns towards its heading.
  float angularSpeed = 360.0f;
  float acceleration = 8.0f;
  /// The agent counts as arrived this close to its destination.
  float stoppingDistance = 0.0f;
  float radius = 0.4f;
  float height = 1.8f;
  int areaMask = kNavAllAreas;
  /// False leaves the node's rotation to game code.
  bool updateRotation = true;

  /// Asks for a path to the mesh point nearest `target`. False when there is no such point or the
  /// agent is not on the mesh.
  bool SetDestination(const Vec3& target);
  Vec3 Destination() const { return destination; }
  /// Drops the path; the agent stops where it is.
  void ResetPath();
  /// Moves the agent (and its node) to the mesh point nearest `position` at once, dropping its path.
  bool Warp(const Vec3& position);

  bool IsStopped() const { return stopped; }
  /// A stopped agent keeps its path but does not move along it.
  void SetStopped(bool value);
  bool IsOnNavMesh() const { return crowdIndex >= 0; }
  /// True from SetDestination until the crowd has planned the path.
  bool PathPending() const;
  /// False with no destination, after ResetPath and after arriving.
  bool HasPath() const;
  NavPathStatus PathStatus() const;
  /// Distance left along the path; 0 with no path.
  float RemainingDistance() const;
  Vec3 Velocity() const;
  /// Pushes changed settings (speed, radius...) to the crowd; the NavSystem also does it each frame.
  void ApplySettings();

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class NavSystem;
  void AfterCrowdUpdate(float dt);
  /// True when a setting differs from what the crowd has.
  bool SettingsChanged() const;
  void Attach(NavSystem& system);
  void Detach();
  void PushTarget();

  NavSystem* system = nullptr;
  int crowdIndex = -1;
  Vec3 destination{0.0f};
  bool wantsPath = false;
  bool stopped = false;
  bool pending = false;
};

}  // namespace engine
