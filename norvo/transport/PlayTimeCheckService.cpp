// The play-time service.
#include "norvo/core/NReachability.h"
#include "norvo/transport/PlayTimeCheckService.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

#include "norvo/analytics/NSessionFacts.h"
#include "norvo/analytics/NSessionLog.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NTime.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/transport/AnalyticConfig.h"
#include "norvo/transport/LogWrapper.h"

namespace norvo {

namespace {
std::atomic<int64_t> sessionStartTime{0};
// Start of the current stretch, set by Init and by a continue, not by a stop. Init at 1000, stop
// at 1300, continue at 2000, stop at 2050: the logs report 300 and 50 seconds, and the 700 in
// between are not counted.
std::atomic<int64_t> lastPause{0};
std::mutex totalLock;  // guards cachedTotal and the tokens
std::optional<int64_t> cachedTotal;
int stopToken = 0;
int continueToken = 0;

void OnContinue() {
  lastPause.store(NTime::CurrentTimeSec());
  std::lock_guard guard(totalLock);
  // Makes the next SessionsSum read the stored total again, which may have changed since the last
  // stretch.
  cachedTotal.reset();
}
}  // namespace

std::string PlayTimeCheckService::SessionUid() {
  // A local static is initialised once, even when several threads make the first call together.
  static const std::string uid = NSessionFacts::NewUuid();
  return uid;
}

int64_t PlayTimeCheckService::SessionStartTime() { return sessionStartTime.load(); }

int64_t PlayTimeCheckService::CurrentSessionTime() { return NTime::CurrentTimeSec() - lastPause.load(); }

int64_t PlayTimeCheckService::SessionsSum() {
  int64_t total = 0;
  {
    std::lock_guard guard(totalLock);
    // The first call reads the store, and later ones reuse the value until a continue. With 3600
    // stored and 120 seconds in this stretch the sum is 3720.
    if (!cachedTotal) cachedTotal = NDataPool::Instance().GetOrDefault<int64_t>(kTotalStoreKey, 0);
    total = *cachedTotal;
  }
  return total + CurrentSessionTime();
}

void PlayTimeCheckService::Init() {
  const int64_t now = NTime::CurrentTimeSec();
  sessionStartTime.store(now);
  lastPause.store(now);
  {
    std::lock_guard guard(totalLock);
    // The old tokens are released first, so that a repeated Init doesn't lead to two session logs
    // per stop.
    NGameObj::OnGameStop().Unsubscribe(stopToken);
    NGameObj::OnGameContinue().Unsubscribe(continueToken);
    stopToken = NGameObj::OnGameStop().Subscribe(&PlayTimeCheckService::SaveTotalTime);
    continueToken = NGameObj::OnGameContinue().Subscribe(&OnContinue);
  }
  AnalyticLogger::Instance().Info("PlayTimeCheckService init complete");
}

void PlayTimeCheckService::SaveTotalTime() {
  const int64_t seconds = CurrentSessionTime();
  NSessionLog log(TotalTimeKey, std::chrono::seconds(seconds), std::nullopt);
  const bool testing = AnalyticConfigs::Instance()->nCoreAnalyticTesting;
  auto envelope = std::make_shared<DataWrapper>(log);
  // The thread shares ownership of the envelope and has its own copy of the test switch, so it
  // needs nothing from this call's stack.
  NGameObj::Instance().StartStopThread([envelope, testing] {
    try {
      envelope->Send();
      if (testing) {
        // Reuses the text, time and event, so both collectors get the same record. It is reached
        // only if the first Send didn't throw.
        TestWrapper copy(envelope->data, envelope->clientSendTime, envelope->event);
        copy.Send();
      }
      NReachability::Reached();
    } catch (...) {
      if (!NReachability::ReportIfUnreachable(std::current_exception())) AnalyticLogger::Instance().Warning(std::current_exception());
    }
  });
  AnalyticLogger::Instance().Info("Duration from last Pause : " + std::to_string(seconds));
}

void PlayTimeCheckService::Reset() {
  std::lock_guard guard(totalLock);
  NGameObj::OnGameStop().Unsubscribe(stopToken);
  NGameObj::OnGameContinue().Unsubscribe(continueToken);
  stopToken = continueToken = 0;
  cachedTotal.reset();
  sessionStartTime.store(0);
  lastPause.store(0);
}

}  // namespace norvo
