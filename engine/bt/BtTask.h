// A running action of a behaviour tree, as game code sees it: its parameters, and the call that
// ends it with success or failure. Cheap to copy; ending a task that is no longer running does nothing.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class BehaviourAgent;

class BtTask {
 public:
  BtTask() = default;
  BtTask(BehaviourAgent& agent, uint64_t id, std::string action, nlohmann::json params);

  uint64_t Id() const { return id; }
  const std::string& Action() const { return action; }
  const nlohmann::json& Params() const { return params; }
  /// A number from the node's params, or `fallback`.
  float Param(const char* key, float fallback = 0) const;
  /// True while the node still waits for this task.
  bool IsRunning() const;
  void Succeed() const { End(true); }
  void Fail() const { End(false); }
  void End(bool success) const;
  BehaviourAgent* Agent() const { return agent.Get(); }

 private:
  Handle<BehaviourAgent> agent;
  uint64_t id = 0;
  std::string action;
  nlohmann::json params;
};

}  // namespace engine
