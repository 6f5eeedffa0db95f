// The SDK's initialisation sequence.
#include "norvo/core/NorvoMain.h"

#include <atomic>

#include "norvo/core/NGameObj.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/sequence/SeqWrap.h"
#include "norvo/util/NGenerics.h"

namespace norvo {

namespace {
// Runs the initialisation steps as one coroutine and records its progress in a single atomic
// state. Init only hands the sequence to NGameObj; the state turns to Processing when the routine
// is first resumed, and to Succeed after the last step. The error callback logs the failure and
// sets Failed.
std::atomic<ExecState> initState{ExecState::NotStarted};

// Taken by value, so the coroutine frame keeps the steps alive between frames.
NRoutine InitRoutine(std::vector<std::shared_ptr<INInit>> steps) {
  initState.store(ExecState::Processing);
  CoreLogger::Instance().Info("Sdk Initialize Started");
  for (auto& step : steps) {
    const std::string name = step->Name();
    CoreLogger::Instance().Info(name + " initializing");
    co_yield step->Init();
    CoreLogger::Instance().Info(name + " init complete");
  }
  CoreLogger::Instance().Info("Initialize complete");
  // Stored before the event is raised, so a handler that asks InitComplete gets true. A throwing
  // handler is logged and leaves the state at Succeed.
  initState.store(ExecState::Succeed);
  try {
    NorvoMain::OnInitComplete().Raise();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
  }
}
}  // namespace

ExecState NorvoMain::InitState() { return initState.load(); }

NEvent& NorvoMain::OnInitComplete() {
  static NEvent event;
  return event;
}

void NorvoMain::Init() {
  if (initState.load() != ExecState::NotStarted) return;
  Init(NGenerics::GetInstances<INInit>());
}

void NorvoMain::Init(std::vector<std::shared_ptr<INInit>> steps) {
  if (initState.load() != ExecState::NotStarted) return;
  auto sequence = std::make_shared<SequenceWrap>(InitRoutine(std::move(steps)), [](std::exception_ptr error) {
    CoreLogger::Instance().Error(error);
    initState.store(ExecState::Failed);
  });
  NGameObj::Instance().StartSequence(std::move(sequence));
}

void NorvoMain::Reset() {
  initState.store(ExecState::NotStarted);
  OnInitComplete().Clear();
}

}  // namespace norvo
