// The state of a step that runs once: not started, processing, succeeded or failed.
#pragma once

#include <cstdint>

namespace norvo {

enum class ExecState : int32_t { NotStarted = 0, Processing = 1, Succeed = 2, Failed = 3 };

struct ExecStates {
  /// True for NotStarted and Failed.
  static bool CanStart(ExecState state) { return state == ExecState::NotStarted || state == ExecState::Failed; }
};

}  // namespace norvo
