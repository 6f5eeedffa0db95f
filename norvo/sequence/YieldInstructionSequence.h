// A sequence that waits for one wait instruction.
#pragma once

#include <memory>

#include "norvo/sequence/Sequence.h"

namespace norvo {

class YieldInstructionSequence : public Sequence {
 public:
  explicit YieldInstructionSequence(std::shared_ptr<NWaitInstruction> wait) : Sequence(Waiting(std::move(wait))) {}
  /// The routine that yields frames while the instruction keeps waiting.
  static NRoutine Waiting(std::shared_ptr<NWaitInstruction> wait) {
    while (wait->KeepWaiting()) co_yield nullptr;
  }
};

/// A sequence that waits a number of frames.
class WaitForFrame : public Sequence {
 public:
  explicit WaitForFrame(int frames) : Sequence(Frames(frames)) {}

 private:
  static NRoutine Frames(int frames) {
    for (int i = 0; i < frames; ++i) co_yield nullptr;
  }
};

}  // namespace norvo
