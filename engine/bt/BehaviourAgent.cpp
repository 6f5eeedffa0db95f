// BehaviourAgent: the node semantics, task bookkeeping and bindings by name.
#include "engine/bt/BehaviourAgent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Walks a tree of Run records that mirrors the loaded definition, keeping the progress of each
// node between frames. A tick enters at the root and goes down through TickNode; an unfinished
// node returns Running and is resumed where it stopped on the next tick. Actions outlive the tick:
// TickAction files a task under an id, game code ends it through EndTask, and a later tick
// collects the outcome. Whatever is cut short goes through Abort, which tells the action's owner.
void BehaviourAgent::OnCreate() {
  if (loaded == nullptr && tree.tree != nullptr) SetTree(tree.tree);
}

bool BehaviourAgent::SetTree(const std::string& key) {
  std::string error;
  auto t = BehaviourTree::Load(key, error);
  if (t == nullptr) {
    log::Error("bt", "behaviour tree of '{}' did not load: {}", GetNode().Path(), error);
    return false;
  }
  tree.key = key;
  tree.tree = t;
  SetTree(std::move(t));
  return true;
}

void BehaviourAgent::OnFrame() { Tick(static_cast<float>(GetWorld().Time().deltaTime)); }

// Running actions get their abort call here, and the tree begins at its root when ticking resumes.
void BehaviourAgent::OnDeactivate() { Restart(); }

// Registering a name again replaces the earlier binding. The owner is held by handle, so a query
// whose owner is gone counts as unbound.
void BehaviourAgent::RegisterQuery(std::string name, Component& owner, std::function<bool()> query) {
  queries[std::move(name)] = Query{Handle<Component>(&owner), std::move(query)};
}

void BehaviourAgent::RegisterAction(std::string name, Component& owner, ActionHandlers handlers) {
  actions[std::move(name)] = Action{Handle<Component>(&owner), std::move(handlers)};
}

void BehaviourAgent::SetTree(std::shared_ptr<const BehaviourTree> value) {
  VEXA_ASSERT(!ticking, "SetTree cannot swap the tree from inside its own tick; call Restart() or wait a frame");
  // The old run must be aborted while loaded still holds its tree, because each Run points into
  // that tree's definitions.
  Abort(root);
  loaded = std::move(value);
  root = Run{};
  tasks.clear();
  done = false;
  lastStatus = BtStatus::Running;
  if (loaded != nullptr) Build(root, loaded->root);
}

void BehaviourAgent::Build(Run& run, const BtNodeDef& def) {
  run.def = &def;
  run.children.resize(def.children.size());
  for (size_t i = 0; i < def.children.size(); ++i) Build(run.children[i], def.children[i]);
}

void BehaviourAgent::Restart() {
  // Aborting now would change Runs that TickNode is still walking, so a restart requested by a
  // query or action handler waits until Tick has unwound.
  if (ticking) {
    restartPending = true;
    return;
  }
  Abort(root);
  done = false;
  lastStatus = BtStatus::Running;
}

BtStatus BehaviourAgent::Tick(float dt) {
  if (loaded == nullptr || done) return lastStatus;
  ticking = true;
  lastStatus = TickNode(root, dt);
  ticking = false;
  // With restartWhenDone set, nothing more is needed: the root is no longer running, so the next
  // tick enters it afresh.
  if (lastStatus != BtStatus::Running && !restartWhenDone) done = true;
  if (restartPending) {
    restartPending = false;
    Restart();
  }
  return lastStatus;
}

BtStatus BehaviourAgent::TickNode(Run& run, float dt) {
  const BtNodeDef& d = *run.def;
  if (!run.running) {
    run.running = true;
    run.index = 0;
    run.count = 0;
    run.elapsed = 0;
    run.task = 0;
    run.results.assign(run.children.size(), BtStatus::Running);
  }
  auto finish = [&run](BtStatus s) {
    run.running = false;
    return s;
  };
  switch (d.type) {
    case BtNodeType::Sequence:
    case BtNodeType::Selector: {
      // A sequence stops at the first failure, a selector at the first success.
      const BtStatus stopOn = d.type == BtNodeType::Sequence ? BtStatus::Failure : BtStatus::Success;
      // The index survives a Running result, so children that have already finished are not
      // evaluated again on later ticks. Children that finish at once are passed through within a
      // single tick.
      while (run.index < run.children.size()) {
        const BtStatus s = TickNode(run.children[run.index], dt);
        if (s == BtStatus::Running) return s;
        if (s == stopOn) return finish(s);
        ++run.index;
      }
      return finish(stopOn == BtStatus::Failure ? BtStatus::Success : BtStatus::Failure);
    }
    case BtNodeType::Parallel: {
      for (size_t i = 0; i < run.children.size(); ++i) {
        // A child that has ended keeps its result and is not ticked again while its siblings run.
        if (run.results[i] == BtStatus::Running) run.results[i] = TickNode(run.children[i], dt);
      }
      // One failure settles a node that requires all, and one success settles a node that requires
      // one. The opposite outcome needs all children to have finished with it.
      const BtStatus decisive = d.requireAll ? BtStatus::Failure : BtStatus::Success;
      const bool decided = std::find(run.results.begin(), run.results.end(), decisive) != run.results.end();
      const bool allOther = std::all_of(run.results.begin(), run.results.end(), [&](BtStatus s) {
        return s != BtStatus::Running && s != decisive;
      });
      if (!decided && !allOther) return BtStatus::Running;
      for (Run& child : run.children) Abort(child);
      if (decided) return finish(decisive);
      return finish(d.requireAll ? BtStatus::Success : BtStatus::Failure);
    }
    case BtNodeType::Repeat: {
      const BtStatus s = TickNode(run.children[0], dt);
      if (s == BtStatus::Running) return s;
      if (s == BtStatus::Failure && d.untilFailure) return finish(BtStatus::Failure);
      ++run.count;
      if (d.count > 0 && run.count >= d.count) return finish(BtStatus::Success);
      // Even if the child ended at once, the next round waits for the next tick; looping here
      // could hang on an endless repeat. A failure counts as a round unless untilFailure is set.
      return BtStatus::Running;
    }
    case BtNodeType::Inverter: {
      const BtStatus s = TickNode(run.children[0], dt);
      if (s == BtStatus::Running) return s;
      return finish(s == BtStatus::Success ? BtStatus::Failure : BtStatus::Success);
    }
    case BtNodeType::Wait:
      run.elapsed += dt;
      // Waits end on a tick boundary: 1 s with ticks of 0.4 s succeeds on the third, at 1.2 s, and
      // the extra 0.2 s is not passed on.
      return run.elapsed >= d.seconds ? finish(BtStatus::Success) : BtStatus::Running;
    case BtNodeType::Condition: {
      auto it = queries.find(d.binding);
      if (it == queries.end() || it->second.owner.Get() == nullptr) {
        ReportOnce(d, "no component answers the query '" + d.binding + "'");
        return finish(BtStatus::Failure);
      }
      auto query = it->second.call;  // the query may register more bindings
      return finish(query() ? BtStatus::Success : BtStatus::Failure);
    }
    case BtNodeType::Action: return TickAction(run);
    case BtNodeType::Succeed: return finish(BtStatus::Success);
    case BtNodeType::Fail: return finish(BtStatus::Failure);
  }
  return finish(BtStatus::Failure);
}

BtStatus BehaviourAgent::TickAction(Run& run) {
  const BtNodeDef& d = *run.def;
  if (run.task == 0) {
    auto it = actions.find(d.binding);
    if (it == actions.end() || it->second.owner.Get() == nullptr) {
      ReportOnce(d, "no component performs the action '" + d.binding + "'");
      run.running = false;
      return BtStatus::Failure;
    }
    run.task = nextTask++;
    // The task is recorded before start is called, so a handler may end it immediately and the
    // lookup below sees the result in this same tick.
    tasks[run.task] = BtStatus::Running;
    // Copied because the handler may register actions, which could replace the stored function
    // while it runs.
    auto start = it->second.handlers.start;
    if (start) start(BtTask(*this, run.task, d.binding, d.params));
  }
  auto t = tasks.find(run.task);
  const BtStatus s = t == tasks.end() ? BtStatus::Failure : t->second;
  if (s == BtStatus::Running) return s;
  if (t != tasks.end()) tasks.erase(t);
  run.task = 0;
  run.running = false;
  return s;
}

void BehaviourAgent::Abort(Run& run) {
  if (!run.running) return;
  // Cleared first, so that a nested abort of the same run returns at once.
  run.running = false;
  for (Run& child : run.children) Abort(child);
  if (run.def->type != BtNodeType::Action || run.task == 0) return;
  const uint64_t id = run.task;
  run.task = 0;
  auto t = tasks.find(id);
  const bool wasRunning = t != tasks.end() && t->second == BtStatus::Running;
  if (t != tasks.end()) tasks.erase(t);
  // The handler is skipped for a task that game code has already ended, even if no tick has
  // collected the result. For the others, the record is gone by now, so EndTask from inside the
  // handler has no effect.
  if (!wasRunning) return;
  auto it = actions.find(run.def->binding);
  if (it != actions.end() && it->second.owner.Get() != nullptr && it->second.handlers.abort) {
    auto abort = it->second.handlers.abort;
    abort(BtTask(*this, id, run.def->binding, run.def->params));
  }
}

bool BehaviourAgent::IsTaskRunning(uint64_t id) const {
  auto t = tasks.find(id);
  return t != tasks.end() && t->second == BtStatus::Running;
}

void BehaviourAgent::EndTask(uint64_t id, bool success) {
  auto t = tasks.find(id);
  // The first outcome stands; ending a task twice, or after it was aborted, changes nothing.
  if (t != tasks.end() && t->second == BtStatus::Running) t->second = success ? BtStatus::Success : BtStatus::Failure;
}

void BehaviourAgent::ReportOnce(const BtNodeDef& def, const std::string& what) {
  // Keyed by node, so a missing binding that is hit every tick logs one error, while another node
  // with the same binding still reports its own.
  if (!reported.insert(&def).second) return;
  log::Error("bt", "{}: node '{}' on '{}': {}", loaded->source, def.path, GetNode().Path(), what);
}

}  // namespace engine
