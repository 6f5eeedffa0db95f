// Sequences run one after another, or side by side.
#pragma once

#include <memory>
#include <vector>

#include "norvo/sequence/Sequence.h"

namespace norvo {

/// Runs its sequences one after another; the first failure ends it with that failure.
class ChainSequence : public Sequence {
 public:
  explicit ChainSequence(std::vector<std::shared_ptr<Sequence>> sequences) : Sequence(Run(std::move(sequences))) {}

 private:
  static NRoutine Run(std::vector<std::shared_ptr<Sequence>> sequences) {
    for (auto& s : sequences) {
      while (s->MoveNext()) co_yield nullptr;
      if (s->Failed()) std::rethrow_exception(s->Exception());
    }
  }
};

/// Runs its sequences side by side, one step each per frame; ends when all have ended, with the
/// first failure seen.
class MultiSequence : public Sequence {
 public:
  explicit MultiSequence(std::vector<std::shared_ptr<Sequence>> sequences) : Sequence(Run(std::move(sequences))) {}

 private:
  static NRoutine Run(std::vector<std::shared_ptr<Sequence>> sequences) {
    for (;;) {
      bool running = false;
      for (auto& s : sequences) {
        if (s->Done()) continue;
        if (s->MoveNext()) running = true;
        if (s->Failed()) std::rethrow_exception(s->Exception());
      }
      if (!running) break;
      co_yield nullptr;
    }
  }
};

}  // namespace norvo
