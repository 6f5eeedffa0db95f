// The main-thread queue of the SDK.
#include "norvo/action/NThreadService.h"

#include <atomic>

#include "norvo/action/NAction.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/util/NThreadId.h"

namespace norvo {

namespace {
// Remembers which thread is the main one and runs one queued action on it per SDK update. Init
// records the calling thread and subscribes RunOne to NGameObj::OnUpdate; RunOne then takes the
// front action and invokes it in place. Reset clears the recorded id, and OnPreContinue records it
// again.
std::atomic<int32_t> mainThreadId{0};  // 0: not recorded
std::atomic<int> frameToken{0};
}  // namespace

std::optional<int32_t> NThreadService::MainThreadId() {
  const int32_t id = mainThreadId.load();
  if (id == 0) return std::nullopt;
  return id;
}

bool NThreadService::IsMainThread() { return mainThreadId.load() == NThreadId::Current(); }

NQueue<std::shared_ptr<NAction>>& NThreadService::MainThreadActions() {
  static NQueue<std::shared_ptr<NAction>> queue;
  return queue;
}

void NThreadService::Init() {
  mainThreadId.store(NThreadId::Current());
  // Dropping the old subscription first lets Init be repeated; with two subscriptions RunOne would
  // take two actions per frame.
  const int old = frameToken.exchange(0);
  if (old != 0) NGameObj::OnUpdate().Unsubscribe(old);
  frameToken.store(NGameObj::OnUpdate().Subscribe(&NThreadService::RunOne));
  CoreLogger::Instance().Info("NThreadService init complete");
}

void NThreadService::RunOne() {
  auto next = MainThreadActions().TryDequeue();
  if (!next) return;
  try {
    (*next)->Invoke();
  } catch (...) {
    CoreLogger::Instance().Error(std::current_exception());
  }
}

void NThreadService::Reset() {
  mainThreadId.store(0);
  frameToken.store(0);
  MainThreadActions().Clear();
}

void NThreadService::OnPreContinue() { mainThreadId.store(NThreadId::Current()); }

}  // namespace norvo
