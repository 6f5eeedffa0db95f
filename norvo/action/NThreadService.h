// The main thread's id and its action queue: one queued action runs on the main thread per SDK
// frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "norvo/core/NServices.h"
#include "norvo/util/NQueue.h"

namespace norvo {

class NAction;

class NThreadService : public IPioneerService {
 public:
  /// The recorded main thread (NThreadId), none before Init. Any thread.
  static std::optional<int32_t> MainThreadId();
  static bool IsMainThread();
  static NQueue<std::shared_ptr<NAction>>& MainThreadActions();

  /// Start-up hook after the first scene, on the main thread: records it and runs one queued
  /// action per SDK frame.
  static void Init();
  /// One frame's turn of the main-thread queue. Main thread only.
  static void RunOne();
  /// Forgets the main thread and drops queued actions (SDK shutdown).
  static void Reset();

  /// Records the main thread again when the game continues.
  void OnPreContinue() override;
};

}  // namespace norvo
