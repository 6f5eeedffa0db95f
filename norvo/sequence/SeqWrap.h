// Sequences that wrap an existing routine and call a drop-out callback when it fails.
#pragma once

#include <functional>
#include <utility>

#include "norvo/sequence/Sequence.h"

namespace norvo {

using DropOut = std::function<void(std::exception_ptr)>;

// A cancel reaches dropOut too, because Sequence::Cancel also ends through OnException. A sequence
// that runs to its end does not call it.
template <class T>
class SeqWrap : public TypedSequence<T> {
 public:
  SeqWrap(NRoutine routine, DropOut dropOut) : TypedSequence<T>(std::move(routine)), dropOut(std::move(dropOut)) {}

 protected:
  void OnException(std::exception_ptr error) override {
    // The base stores the error first, so Failed() and Exception() already report it when dropOut
    // runs.
    TypedSequence<T>::OnException(error);
    if (dropOut) dropOut(error);
  }

 private:
  DropOut dropOut;
};

class SequenceWrap : public Sequence {
 public:
  SequenceWrap(NRoutine routine, DropOut dropOut) : Sequence(std::move(routine)), dropOut(std::move(dropOut)) {}

 protected:
  void OnException(std::exception_ptr error) override {
    Sequence::OnException(error);
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (dropOut) dropOut(error);
  }

 private:
  DropOut dropOut;
};

}  // namespace norvo
