// The sequence stepper.
#include "norvo/sequence/Sequence.h"

#include "norvo/core/NorvoLog.h"
#include "norvo/sequence/SequenceException.h"
#include "norvo/sequence/YieldInstructionSequence.h"
#include "norvo/util/NUuid.h"

namespace norvo {

// Steps a stack of routines: MoveNext resumes the top one, pushes whatever it yields to wait for,
// and stops at a frame or value. Failure and cancellation both end in EndWith, which empties the
// stack and thereby makes Done true.
Sequence::Sequence() : guid(NUuid::NewV4()) {}

Sequence::Sequence(NRoutine root) : Sequence() { Push(std::move(root)); }

Sequence::~Sequence() = default;

void Sequence::Push(NRoutine routine) { enumerators.push_back(std::make_shared<NRoutine>(std::move(routine))); }

bool Sequence::MoveNext() {
  if (Done()) return false;
  stepping = true;
  bool yielded = false;
  try {
    while (!enumerators.empty() && !cancelPending) {
      auto top = enumerators.back();
      if (!top->MoveNext()) {
        // A finished routine is popped and its parent resumes in the same step, so yielding
        // NWaitFrames(0) costs no frame.
        enumerators.pop_back();
        continue;
      }
      NYield y = top->TakeCurrent();
      if (y.kind == NYield::Kind::Routine) {
        enumerators.push_back(std::move(y.routine));
      } else if (y.kind == NYield::Kind::Wait) {
        enumerators.push_back(std::make_shared<NRoutine>(YieldInstructionSequence::Waiting(std::move(y.wait))));
      } else {
        current = y.kind == NYield::Kind::Value ? std::move(y.value) : std::any();
        yielded = true;
        break;
      }
    }
  } catch (...) {
    stepping = false;
    EndWith(std::current_exception());
    return false;
  }
  stepping = false;
  if (cancelPending) {
    cancelPending = false;
    Cancel();
    return false;
  }
  return yielded;
}

void Sequence::Cancel() {
  if (Done()) return;
  if (stepping) {
    cancelPending = true;  // the running step finishes first; its frames stay valid
    return;
  }
  const std::string message = "Action cancelled : " + guid;
  CoreLogger::Instance().Warning(message);
  EndWith(std::make_exception_ptr(SequenceCancelException(message)));
}

void Sequence::EndWith(std::exception_ptr error) {
  // The stack is cleared first, so an OnException override already sees Done as true.
  enumerators.clear();
  OnException(error);
}

void Sequence::OnException(std::exception_ptr error) { exception = error; }

NRoutine Sequence::Wait() {
  // The routine starts suspended, so this runs at its first step; from then on self keeps the
  // sequence alive until it is done.
  auto self = shared_from_this();
  while (!self->Done()) co_yield nullptr;
}

}  // namespace norvo
