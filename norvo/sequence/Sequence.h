// A stack of routines stepped once per frame: a yielded routine runs next (nesting), a wait
// instruction is waited for, any other value becomes Current. Main thread only.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "norvo/sequence/ISequence.h"

namespace norvo {

class Sequence : public ISequence, public std::enable_shared_from_this<Sequence> {
 public:
  explicit Sequence(NRoutine root);
  ~Sequence() override;

  std::exception_ptr Exception() const override { return exception; }
  bool Failed() const override { return exception != nullptr; }
  bool Done() const override { return enumerators.empty(); }
  /// Ends a running sequence with a SequenceCancelException (logged as a warning).
  void Cancel() override;
  bool TryContinue() override { return MoveNext(); }
  NRoutine Wait() override;

  /// One step: advances the top routine until it yields a frame or a value, or the stack is empty.
  bool MoveNext();
  const std::any& Current() const { return current; }
  const std::string& Guid() const { return guid; }
  bool operator==(const Sequence& other) const { return guid == other.guid; }

 protected:
  Sequence();
  void Push(NRoutine routine);
  /// Called once with the failure that ended the sequence; the base keeps it.
  virtual void OnException(std::exception_ptr error);

 private:
  void EndWith(std::exception_ptr error);

  std::vector<std::shared_ptr<NRoutine>> enumerators;  // top runs
  std::any current;
  std::exception_ptr exception;
  std::string guid;
  bool stepping = false;
  bool cancelPending = false;
};

/// A sequence whose Current is a T.
template <class T>
class TypedSequence : public Sequence {
 public:
  using Sequence::Sequence;
  /// Current as T, or T{} when it holds something else.
  T CurrentValue() const {
    if (const T* v = std::any_cast<T>(&Current())) return *v;
    return T{};
  }
};

}  // namespace norvo
