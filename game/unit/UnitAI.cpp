// UnitAI: checking the tree's task params, starting tasks and the bridge to the unit.
#include "game/unit/UnitAI.h"

#include "engine/bt/BehaviourTree.h"
#include "engine/core/Log.h"
#include "game/unit/Unit.h"

namespace Lumo {

// Connects a behaviour tree to the unit on the same node. A tree is checked as it is set, and
// StartTask later turns a starting node into a UnitTask. DoAction makes a task current, installs
// the callback that ends it and forwards the signal to the unit; when ActionDone is called, the
// current task is stopped. AbortTask clears the task from the tree's side.
Lumo::Unit* UnitAI::Unit() {
  if (unit.Get() == nullptr) unit = GetComponent<Lumo::Unit>();
  return unit.Get();
}

void UnitAI::OnCreate() {
  BehaviourAgent::OnCreate();
  RegisterAction(kAction, *this, {[this](const engine::BtTask& t) { StartTask(t); },
                                  [this](const engine::BtTask& t) { AbortTask(t); }});
  if (const engine::BehaviourTree* t = Tree()) CheckTree(t->root);
}

void UnitAI::SetTree(std::shared_ptr<const engine::BehaviourTree> value) {
  BehaviourAgent::SetTree(std::move(value));
  if (const engine::BehaviourTree* t = Tree()) CheckTree(t->root);
}

bool UnitAI::SetTree(const std::string& key) {
  if (!BehaviourAgent::SetTree(key)) return false;
  if (const engine::BehaviourTree* t = Tree()) CheckTree(t->root);
  return true;
}

void UnitAI::CheckTree(const engine::BtNodeDef& def) {
  if (def.type == engine::BtNodeType::Action && def.binding == kAction) CheckNode(def);
  for (const auto& child : def.children) CheckTree(child);
}

namespace {
/// Reads a "UnitTask" node's params; the name of the wrong one, or null when both are right.
const char* ReadParams(const nlohmann::json& p, UnitSignal& signal, float& time) {
  auto a = p.find("action");
  auto t = p.find("time");
  std::optional<UnitSignal> named;
  if (a != p.end() && a->is_string()) named = UnitSignalFromName(a->get<std::string>());
  // The action is judged first, so a node with both params wrong is reported for "action" alone.
  // The outputs are written only when both are right.
  if (!named) return "action";
  if (t == p.end() || !t->is_number()) return "time";
  signal = *named;
  time = t->get<float>();
  return nullptr;
}
}  // namespace

void UnitAI::CheckNode(const engine::BtNodeDef& def) {
  UnitSignal signal{};
  float time = 0;
  const char* wrong = ReadParams(def.params, signal, time);
  if (wrong == nullptr) return;
  const std::string source = Tree() != nullptr ? Tree()->source : std::string("(no tree)");
  // The key joins tree source and node path, so setting the same tree on this agent again logs
  // nothing new.
  if (reported.insert(source + "|" + def.path).second) {
    engine::log::Error("unit", "{}: node '{}' on '{}': param '{}' must be {}", source, def.path, GetNode().Path(), wrong,
                       std::string(wrong) == "action" ? "a signal name such as \"Attack\"" : "a number of seconds");
  }
}

void UnitAI::StartTask(const engine::BtTask& t) {
  // A node with wrong params was reported when the agent got its tree; it fails each time it starts.
  UnitSignal signal{};
  float time = 0;
  if (ReadParams(t.Params(), signal, time) != nullptr) {
    t.Fail();
    return;
  }
  auto task = std::make_shared<UnitTask>(signal, time, t);
  task->Start(*this);
}

void UnitAI::AbortTask(const engine::BtTask& t) {
  // The ids are compared so that aborting one node does not drop a current task that belongs to
  // another.
  if (unitTask != nullptr && unitTask->Node().Id() == t.Id()) {
    unitTask->timer = -1;
    unitTask.reset();
  }
  // The routine is stopped by its name, "UnitTask7" for id 7, whether or not its task is the
  // current one.
  StopRoutine("UnitTask" + std::to_string(t.Id()));
}

void UnitAI::DoAction(UnitSignal signal, std::shared_ptr<UnitTask> task) {
  Lumo::Unit* u = Unit();
  if (u == nullptr) {
    engine::log::Error("unit", "Unit {} is null!!!", GetNode().Name());
    return;
  }
  // Stored before the signal goes out, because a property may call ActionDone from inside OnSignal
  // and the callback needs the task by then.
  unitTask = std::move(task);
  engine::Handle<UnitAI> self(this);
  // unitTask is read when the callback runs, so it stops the task current at that moment, and does
  // nothing once the task was cleared or the agent is gone.
  u->ActionDone = [self] {
    UnitAI* ai = self.Get();
    if (ai == nullptr || ai->unitTask == nullptr) return;
    ai->unitTask->Stop();
  };
  switch (signal) {
    case UnitSignal::FindTarget:
    case UnitSignal::MoveToTarget:
    case UnitSignal::Attack:
    case UnitSignal::GoRandom: u->OnSignal(signal); break;
    // A task with another signal, such as Idle, still becomes current but sends the unit nothing.
    default: break;
  }
}

}  // namespace Lumo
