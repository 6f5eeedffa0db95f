// UnitTask: the countdown that ends a timed action.
#include "game/unit/UnitTask.h"

#include <fmt/format.h>

#include "framework/util/Ez.h"
#include "game/unit/UnitAI.h"

namespace Lumo::Tasks {

std::string UnitTask::Info() const {
  std::string text = "Do " + std::string(UnitSignalName(action));
  if (time > 0 && time < 99) text += fmt::format(" in {}s", time);
  return text;
}

void UnitTask::Start(UnitAI& agent) {
  timer = time;
  agent.DoAction(action, shared_from_this());
  if (time > 0) {
    if (!node.IsRunning()) return;  // the signal ended it already
    agent.StartRoutine(CountDown(shared_from_this()), fmt::format("UnitTask{}", node.Id()));
  } else if (time == 0) {
    Stop();
  }
  // Below 0 the node waits for the unit's ActionDone.
}

void UnitTask::Stop() {
  timer = -1;
  node.Succeed();
}

engine::Routine UnitTask::CountDown(std::shared_ptr<UnitTask> self) {
  // The first subtraction comes on the frame after the start.
  while (self->timer > 0) {
    co_await engine::NextFrame();
    if (!self->node.IsRunning()) co_return;
    self->timer -= Ez::TimeMod();
  }
  self->Stop();
}

}  // namespace Lumo::Tasks
