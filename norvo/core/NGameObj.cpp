// The SDK's persistent object and its app-lifecycle events.
#include "norvo/core/NGameObj.h"

#include <fmt/format.h>

#include "norvo/core/NorvoLog.h"
#include "norvo/util/NGenerics.h"

namespace norvo {

// Turns the host's frame, pause, focus and quit calls into events, service hooks and sequence
// steps. Pause, Focus and Quit all end in DoGameStop or DoGameContinue, where the gameStop flag
// lets one stop through until the next continue. Threads started with StartStopThread are waited
// for by Quit, after the stop handlers have run. The three events are function statics and not
// members, so handlers can outlive the instance and Reset has to clear them separately.
std::atomic<bool> NGameObj::applicationRunning{false};

namespace {
std::unique_ptr<NGameObj>& Slot() {
  static std::unique_ptr<NGameObj> instance;
  return instance;
}
}  // namespace

NGameObj::NGameObj() { applicationRunning.store(true); }

NGameObj& NGameObj::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new NGameObj());
  return *slot;
}

NEvent& NGameObj::OnUpdate() {
  static NEvent event;
  return event;
}
NEvent& NGameObj::OnGameStop() {
  static NEvent event;
  return event;
}
NEvent& NGameObj::OnGameContinue() {
  static NEvent event;
  return event;
}

const std::vector<std::shared_ptr<IPioneerService>>& NGameObj::PioneerServices() {
  if (!servicesMade) {
    // Set before the lists are built, so a service that asks for them while being made does not
    // start a second build. Both lists are filled together, so either accessor may come first.
    servicesMade = true;
    pioneerServices = NGenerics::GetInstances<IPioneerService>();
    terminalServices = NGenerics::GetInstances<ITerminalService>();
  }
  return pioneerServices;
}

const std::vector<std::shared_ptr<ITerminalService>>& NGameObj::TerminalServices() {
  PioneerServices();
  return terminalServices;
}

void NGameObj::StartSequence(std::shared_ptr<Sequence> sequence) {
  // A sequence that ends in its first step is never stored.
  if (sequence->MoveNext()) sequences.push_back(std::move(sequence));
}

void NGameObj::Update() {
  try {
    OnUpdate().Raise();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
  }
  // Sequences started during this loop were stepped once already and wait for the next frame.
  auto running = std::move(sequences);
  // A moved-from vector has no guaranteed content, so it is emptied before survivors are added.
  // With A, B and C running, if B starts D during its step, the next frame's order is A, D, B, C.
  sequences.clear();
  for (auto& s : running) {
    if (s->MoveNext()) sequences.push_back(std::move(s));
  }
}

void NGameObj::Pause(bool paused) {
  if (paused) {
    // After Quit has cleared the flag, a late pause cannot cause another stop. When pause and
    // focus loss both arrive, the second returns early in DoGameStop.
    if (ApplicationRunning()) DoGameStop();
  } else {
    DoGameContinue();
  }
}

void NGameObj::Focus(bool focused) {
  if (!focused) {
    if (ApplicationRunning()) DoGameStop();
  } else {
    DoGameContinue();
  }
}

void NGameObj::Quit(std::chrono::milliseconds joinLimit) {
  // Cleared first so stop handlers already see the app as not running. DoGameStop is then called
  // directly, because the check in Pause and Focus would now skip it. If the app was already
  // paused, only the wait for threads remains.
  applicationRunning.store(false);
  DoGameStop();
  JoinStopThreads(joinLimit);
}

void NGameObj::DoGameStop() {
  if (gameStop) return;
  // Set before the handlers run, so a nested stop returns at once and GameStop() is true inside
  // them.
  gameStop = true;
  CoreLogger::Instance().Info("On Game Stop");
  try {
    OnGameStop().Raise();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
  }
  // After every stop handler: the data pool writes what the handlers saved into it.
  for (auto& service : TerminalServices()) {
    try {
      service->OnPostStop();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  }
}

void NGameObj::DoGameContinue() {
  if (!gameStop) return;
  gameStop = false;
  CoreLogger::Instance().Info("On Game Continue");
  // Pioneer services go before the continue handlers, the reverse of the stop order. Each has its
  // own try, so one failure does not keep the others from running.
  for (auto& service : PioneerServices()) {
    try {
      service->OnPreContinue();
    } catch (...) {
      CoreLogger::Instance().Error(std::current_exception());
    }
  }
  try {
    OnGameContinue().Raise();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
  }
}

void NGameObj::StartStopThread(std::function<void()> work) {
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard guard(stopSync->lock);
  // Finished threads are joined here so the list stays short.
  std::erase_if(stopThreads, [](StopThread& t) {
    if (!t.finished->load()) return false;
    t.thread.join();
    return true;
  });
  stopThreads.push_back({std::thread([sync = stopSync, work = std::move(work), finished] {
                           try {
                             // An exception leaving a thread's function would end the process, so
                             // it is logged here.
                             work();
                           } catch (...) {
                             CoreLogger::Instance().Error(std::current_exception());
                           }
                           finished->store(true);
                           // Lock so a joiner cannot miss the notify between its check and wait.
                           std::lock_guard done(sync->lock);
                           sync->finished.notify_all();
                         }),
                         finished});
}

bool NGameObj::JoinStopThreads(std::chrono::milliseconds limit) {
  std::unique_lock guard(stopSync->lock);
  auto allDone = [this] {
    for (auto& t : stopThreads)
      if (!t.finished->load()) return false;
    return true;
  };
  // The wait releases the lock while it sleeps, which lets finishing threads notify. A limit of 0,
  // as Reset passes, just checks once.
  const bool done = stopSync->finished.wait_for(guard, limit, allDone);
  std::vector<StopThread> threads = std::move(stopThreads);
  stopThreads.clear();
  // Threads take this lock after setting their flag, so joining one with the lock held could block
  // forever.
  guard.unlock();
  size_t left = 0;
  for (auto& t : threads) {
    if (t.finished->load()) {
      t.thread.join();
    } else {
      // Destroying a std::thread that is neither joined nor detached ends the process.
      t.thread.detach();
      ++left;
    }
  }
  if (left > 0) {
    CoreLogger::Instance().Warning(fmt::format("{} thread(s) started at game stop still running at quit", left));
  }
  return done && left == 0;
}

void NGameObj::Reset() {
  if (auto& slot = Slot()) {
    slot->JoinStopThreads(std::chrono::milliseconds(0));
    slot.reset();
  }
  OnUpdate().Clear();
  OnGameStop().Clear();
  OnGameContinue().Clear();
  applicationRunning.store(false);
}

}  // namespace norvo
