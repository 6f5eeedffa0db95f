// The SDK's initialisation: the steps of the registration list run in order as one sequence
// on the SDK object; its state says how far it got.
#pragma once

#include <memory>
#include <vector>

#include "norvo/core/ExecState.h"
#include "norvo/core/INInit.h"
#include "norvo/core/NEvent.h"

namespace norvo {

class NorvoMain {
 public:
  /// Any thread.
  static ExecState InitState();
  static bool InitComplete() { return InitState() == ExecState::Succeed; }
  /// Raised once, on the main thread, when the initialisation has finished.
  static NEvent& OnInitComplete();

  /// Start-up hook before the first scene: runs the registered INInit steps, only when the
  /// state is NotStarted. Main thread.
  static void Init();
  /// The same with the given steps.
  static void Init(std::vector<std::shared_ptr<INInit>> steps);

  /// Back to NotStarted, handlers dropped (SDK shutdown).
  static void Reset();
};

}  // namespace norvo
