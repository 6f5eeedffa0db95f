// BtTask: the game-side face of a running action node.
#include "engine/bt/BtTask.h"

#include "engine/bt/BehaviourAgent.h"

namespace engine {

// Passes questions and results from a copyable task value to the agent running it, matched by task
// id. The agent is looked up through its handle on each call, so once it is gone the task reads as
// not running and ending it does nothing.
BtTask::BtTask(BehaviourAgent& agent, uint64_t id, std::string action, nlohmann::json params)
    : agent(&agent), id(id), action(std::move(action)), params(std::move(params)) {}

float BtTask::Param(const char* key, float fallback) const {
  auto it = params.find(key);
  // A missing key and a value that is not a number, such as the text "2", both give the fallback.
  return it != params.end() && it->is_number() ? it->get<float>() : fallback;
}

bool BtTask::IsRunning() const {
  BehaviourAgent* a = agent.Get();
  return a != nullptr && a->IsTaskRunning(id);
}

void BtTask::End(bool success) const {
  if (BehaviourAgent* a = agent.Get()) a->EndTask(id, success);
}

}  // namespace engine
