// One step of the SDK's initialisation sequence.
#pragma once

#include <string>

#include "norvo/sequence/NRoutine.h"

namespace norvo {

class INInit {
 public:
  virtual ~INInit() = default;
  /// The class name the start-up log names the step by.
  virtual std::string Name() const = 0;
  /// A routine that may wait frames; the sequence waits for its end.
  virtual NRoutine Init() = 0;
};

}  // namespace norvo
