// Failures of sequences.
#pragma once

#include <string>

#include "norvo/core/NSdkException.h"

namespace norvo {

class SequenceException : public NSdkException {
 public:
  explicit SequenceException(const std::string& message) : NSdkException(message) {}
};

/// Ends a sequence that was cancelled while running.
class SequenceCancelException : public SequenceException {
 public:
  explicit SequenceCancelException(const std::string& message) : SequenceException(message) {}
};

}  // namespace norvo
