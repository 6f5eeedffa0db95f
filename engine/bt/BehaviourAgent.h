// Runs one behaviour tree for its node, ticked each frame. Components bind the tree's condition
// queries and actions by name: a query answers at once; an action starts, stays running, and ends
// when game code calls Succeed() or Fail() on its BtTask.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/bt/BehaviourTree.h"
#include "engine/bt/BtTask.h"
#include "engine/core/Component.h"

namespace engine {

class BehaviourAgent : public Component {
 public:
  // Settings (scene fields).
  /// The tree by content key ("bt/Enemy"), loaded with the scene; code calls SetTree instead.
  BehaviourTreeRef tree;
  /// Starts the tree again on the frame after it ends.
  bool restartWhenDone = true;

  struct ActionHandlers {
    /// The node was entered; keep the task and end it later (or now).
    std::function<void(const BtTask&)> start;
    /// The node was cut short (its parent ended, or the tree restarted) before the task ended.
    std::function<void(const BtTask&)> abort;
  };

  void RegisterQuery(std::string name, Component& owner, std::function<bool()> query);
  void RegisterAction(std::string name, Component& owner, ActionHandlers handlers);
  /// Runs `tree` (tests, generated content) from the start.
  void SetTree(std::shared_ptr<const BehaviourTree> value);
  /// Loads and runs the tree of a content key; false (reported in the log) when it does not load.
  bool SetTree(const std::string& key);
  const BehaviourTree* Tree() const { return loaded.get(); }

  /// Cuts the running tree short and starts it again on the next tick.
  void Restart();
  /// One tick now, with `dt` seconds for waits (the frame calls it with the scaled frame time).
  BtStatus Tick(float dt);
  /// The root's status after the last tick.
  BtStatus LastStatus() const { return lastStatus; }
  /// True once a tree that does not restart has ended.
  bool Done() const { return done; }

  bool IsTaskRunning(uint64_t id) const;
  void EndTask(uint64_t id, bool success);

  void OnCreate() override;
  void OnFrame() override;
  void OnDeactivate() override;

 private:
  struct Run {
    const BtNodeDef* def = nullptr;
    std::vector<Run> children;
    bool running = false;
    size_t index = 0;
    int count = 0;
    float elapsed = 0;
    uint64_t task = 0;
    std::vector<BtStatus> results;  // parallel: each child's outcome so far
  };
  struct Query {
    Handle<Component> owner;
    std::function<bool()> call;
  };
  struct Action {
    Handle<Component> owner;
    ActionHandlers handlers;
  };
  void Build(Run& run, const BtNodeDef& def);
  BtStatus TickNode(Run& run, float dt);
  BtStatus TickAction(Run& run);
  void Abort(Run& run);
  void ReportOnce(const BtNodeDef& def, const std::string& what);

  std::shared_ptr<const BehaviourTree> loaded;
  Run root;
  BtStatus lastStatus = BtStatus::Running;
  bool done = false;
  bool ticking = false;
  bool restartPending = false;
  std::unordered_map<std::string, Query> queries;
  std::unordered_map<std::string, Action> actions;
  /// Running tasks and their outcome once game code has ended them.
  std::unordered_map<uint64_t, BtStatus> tasks;
  uint64_t nextTask = 1;
  std::unordered_set<const BtNodeDef*> reported;
};

}  // namespace engine
