// One running "UnitTask" action of a unit's behaviour tree: the signal it sends and how long it
// lasts (0: at once; above 0: that many seconds; below 0: until the unit's ActionDone).
#pragma once

#include <memory>
#include <string>

#include "engine/bt/BtTask.h"
#include "engine/core/Routine.h"
#include "game/unit/UnitSignal.h"

namespace Lumo {

class UnitAI;

namespace Tasks {

/// Main thread only.
class UnitTask : public std::enable_shared_from_this<UnitTask> {
 public:
  UnitTask(UnitSignal action, float time, engine::BtTask node) : action(action), time(time), node(std::move(node)) {}

  UnitSignal action;
  float time = 0;
  /// Seconds left; -1 when idle.
  float timer = -1;

  /// "Do Attack", or "Do Attack in 2s" for a time above 0 and below 99.
  std::string Info() const;
  /// The node started: send the signal through the agent, then count down or end.
  void Start(UnitAI& agent);
  /// Ends the node at once with success.
  void Stop();
  float Timer() const { return timer; }
  void SetTimer(float value) { timer = value; }
  bool IsRunning() const { return node.IsRunning(); }
  const engine::BtTask& Node() const { return node; }

 private:
  static engine::Routine CountDown(std::shared_ptr<UnitTask> self);
  engine::BtTask node;
};

}  // namespace Tasks

using Tasks::UnitTask;

}  // namespace Lumo
