// A routine of the SDK that runs across frames and can be waited for or cancelled.
#pragma once

#include <exception>

#include "norvo/sequence/NRoutine.h"

namespace norvo {

class ISequence {
 public:
  virtual ~ISequence() = default;
  virtual std::exception_ptr Exception() const = 0;
  virtual bool Failed() const = 0;
  virtual bool Done() const = 0;
  virtual void Cancel() = 0;
  /// Runs one step; false when the sequence has ended.
  virtual bool TryContinue() = 0;
  /// A routine that lasts until this sequence is done.
  virtual NRoutine Wait() = 0;
};

}  // namespace norvo
