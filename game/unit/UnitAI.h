// The behaviour-tree agent of an AI unit: its "UnitTask" actions become the unit's signals.
// A "UnitTask" node names its signal in `action` and its length in seconds in `time`.
#pragma once

#include <memory>
#include <unordered_set>

#include "engine/bt/BehaviourAgent.h"
#include "engine/core/Object.h"
#include "game/unit/UnitSignal.h"
#include "game/unit/UnitTask.h"

namespace Lumo {

class Unit;

class UnitAI : public engine::BehaviourAgent {
 public:
  /// The action name trees use.
  static constexpr const char* kAction = "UnitTask";

  /// The Unit on the same node, looked up on first use.
  Lumo::Unit* Unit();
  /// Remembers the task as current, points the unit's ActionDone at it and sends the signals
  /// the AI may send (FindTarget, MoveToTarget, Attack, GoRandom).
  virtual void DoAction(UnitSignal signal, std::shared_ptr<UnitTask> task);

  std::shared_ptr<UnitTask> unitTask;

  /// Runs `value` after reporting its "UnitTask" nodes with wrong params, as a tree set in the
  /// scene is checked when the agent is made.
  void SetTree(std::shared_ptr<const engine::BehaviourTree> value);
  bool SetTree(const std::string& key);

  void OnCreate() override;

 private:
  /// Reports a "UnitTask" node whose params are wrong, once per tree and node.
  void CheckNode(const engine::BtNodeDef& def);
  void CheckTree(const engine::BtNodeDef& def);
  void StartTask(const engine::BtTask& task);
  void AbortTask(const engine::BtTask& task);

  engine::Handle<Lumo::Unit> unit;
  std::unordered_set<std::string> reported;
};

}  // namespace Lumo
