// A walker: spawned by LogicBot, it walks a route of areas, jumps where an area says so, and
// vanishes 1 second after the route ends or 10 seconds after its last arrival.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavAgent.h"
#include "game/bots/BotName.h"
#include "game/unit/Unit.h"

namespace Lumo {

class Area;
class AreaJump;

class Bot : public Unit {
 public:
  static constexpr float kArrive = 0.05f;
  static constexpr float kHideAfter = 10;
  static constexpr float kHideAtEnd = 1;

  // Scene fields.
  engine::Handle<engine::Animator> animator;
  /// One of these is shown on each activation.
  std::vector<engine::Handle<engine::Node>> listSkins;
  engine::Handle<engine::TextLabel> txtName;

  engine::Handle<engine::NavAgent> navMeshAgent;
  /// The route still to walk.
  std::vector<engine::Handle<Area>> listArea;
  engine::Vec3 targetPos{0.0f};
  /// Seconds until the walker vanishes; counts only while positive.
  float timerHide = 0;
  /// The area just reached.
  engine::Handle<Area> currentArea;
  /// The agent walks to targetPos.
  bool isMove = false;
  bool isJumping = false;
  BotName name;

  engine::NavAgent* Agent();
  /// Starts the walker on a copy of `list`.
  void SetListTarget(const std::vector<engine::Handle<Area>>& list);
  /// Heads for a point of the first area, or ends the route.
  void Go();
  /// Arrived at the first area: jumps on from a jump area, else goes on.
  void OnTarget();
  /// Back to the pool: the name returned, the walker off.
  void Hide();

  void OnActivate() override;
  void OnFrame() override;

 private:
  void SetAgentOn(bool on);
  void SetOnGround(bool value);
  void Face(const engine::Vec3& point);
  static engine::Routine JumpArc(Bot* self, engine::Vec3 from, engine::Vec3 to, float height, float seconds);
};

}  // namespace Lumo
