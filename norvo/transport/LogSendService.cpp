// The send queues' flush, save and load.
#include "norvo/transport/LogSendService.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "norvo/analytics/NLogKinds.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NGameObj.h"
#include "norvo/core/NReachability.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/transport/AnalyticConfig.h"
#include "norvo/transport/LogWrapper.h"

namespace norvo {

namespace {
// This mutex isn't recursive and is held while Make runs Start, so nothing Start calls may come
// back to either Instance() on the same thread.
std::mutex instancesLock;  // guards mainInstance and testInstance
std::shared_ptr<LogSendService> mainInstance;
std::shared_ptr<TestLogSendService> testInstance;

class MainService : public LogSendService {
 public:
  MainService() : LogSendService(LogSendService::kCachedRequestList, false) {}
};
}  // namespace

template <class S>
std::shared_ptr<S> LogSendService::Make() {
  // Built with new because TestLogSendService's constructor is private: its friend LogSendService
  // may call it, std::make_shared may not. Start comes only once the shared_ptr owns the object,
  // since weak_from_this gives an empty pointer inside a constructor.
  std::shared_ptr<S> service(new S());
  service->Start();
  return service;
}

std::shared_ptr<LogSendService> LogSendService::Instance() {
  std::lock_guard guard(instancesLock);
  if (!mainInstance) mainInstance = Make<MainService>();
  return mainInstance;
}

std::shared_ptr<TestLogSendService> TestLogSendService::Instance() {
  std::lock_guard guard(instancesLock);
  if (!testInstance) testInstance = Make<TestLogSendService>();
  return testInstance;
}

void LogSendService::Reset() {
  // The instances are moved out under the lock and stopped after its release, so Stop doesn't run
  // with instancesLock held. The moved-from pointers are empty, so a later Instance() makes a
  // fresh service.
  std::shared_ptr<LogSendService> a;
  std::shared_ptr<TestLogSendService> b;
  {
    std::lock_guard guard(instancesLock);
    a = std::move(mainInstance);
    b = std::move(testInstance);
  }
  if (a) a->Stop();
  if (b) b->Stop();
}

LogSendService::LogSendService(std::string key, bool test) : cachedRequestList(std::move(key)), testPipeline(test) {}

void LogSendService::Start() {
  // The flush action and the subscriptions hold only this weak pointer: they don't keep the
  // service alive, and a callback that arrives after its destruction does nothing.
  std::weak_ptr<LogSendService> self = weak_from_this();
  flushing = std::make_shared<RepeatAction>(
      std::function<void()>([self] {
        if (auto service = self.lock()) service->FlushQueue();
      }),
      CollectorSettings::FlushPeriod());
  flushing->Schedule();
  LoadRequests();
  stopToken = NGameObj::OnGameStop().Subscribe([self] {
    if (auto service = self.lock()) service->SaveRequest();
  });
  continueToken = NGameObj::OnGameContinue().Subscribe([self] {
    if (auto service = self.lock()) service->LoadRequests();
  });
  writtenToken = NDataPool::FileWritten().Subscribe([self] {
    if (auto service = self.lock()) service->DataFileWritten();
  });
}

void LogSendService::Stop() {
  if (flushing) flushing->Cancel();
  NGameObj::OnGameStop().Unsubscribe(stopToken);
  NGameObj::OnGameContinue().Unsubscribe(continueToken);
  NDataPool::FileWritten().Unsubscribe(writtenToken);
  std::lock_guard guard(stateLock);
  if (inFlightAbort) inFlightAbort->store(true);
}

void LogSendService::Enqueue(std::shared_ptr<IDataLog> log) {
  if (!log) return;
  enqueued.fetch_add(1);
  waitingQueue.Enqueue(std::move(log));
}

void LogSendService::FlushQueue() {
  if (testPipeline && !AnalyticConfigs::Instance()->nCoreAnalyticTesting) return;
  std::vector<std::shared_ptr<IDataLog>> snapshot;
  uint64_t generation = 0;
  auto abort = std::make_shared<std::atomic<bool>>(false);
  {
    // Snapshot and generation are taken in one locked step, so a SaveRequest falls wholly before
    // or after it. The logs stay in the queue while they are posted, so a failed post needs no
    // re-queueing.
    std::lock_guard guard(stateLock);
    snapshot = waitingQueue.Snapshot();
    if (snapshot.empty()) return;
    generation = stopGeneration;
    inFlightAbort = abort;
  }
  AnalyticLogger::Instance().Info(std::to_string(snapshot.size()) + " requests is waiting in the main execute queue");
  // Call with stateLock held. A later flush may have put its own flag in place, and that one must
  // stay for SaveRequest and Stop to reach.
  auto finishFlight = [&] {
    if (inFlightAbort == abort) inFlightAbort.reset();
  };
  try {
    std::vector<DataWrapper> envelopes;
    envelopes.reserve(snapshot.size());
    for (const auto& log : snapshot) envelopes.emplace_back(*log);
    std::unique_ptr<BatchWrapper> batch = testPipeline ? std::make_unique<BatchTestWrapper>(envelopes)
                                                       : std::make_unique<BatchWrapper>(envelopes);
    batch->abortFlag = abort;
    const bool posted = batch->Send();
    {
      std::lock_guard guard(stateLock);
      finishFlight();
      // Example: this flush noted generation 4 and a save made it 5. The save has already counted
      // the logs as stored, so adding them to acknowledged would enter them twice in
      // LogSendCounts.
      if (generation != stopGeneration) {
        // A game stop stored these logs while they were posted: they stay stored, and are sent
        // again (same uuid) after the next load.
        AnalyticLogger::Instance().Warning(std::to_string(snapshot.size()) +
                                           " requests were stored by a game stop during their post");
        return;
      }
      // Logs the limit dropped while they were posted were delivered all the same.
      for (const auto& log : snapshot) waitingQueue.Remove(log);
      (posted ? acknowledged : discarded) += snapshot.size();
    }
    NReachability::Reached();
    if (posted) AnalyticLogger::Instance().Info(std::to_string(snapshot.size()) + " requests has been sent successfully");
  } catch (...) {
    {
      std::lock_guard guard(stateLock);
      finishFlight();
    }
    // Nothing was taken off the queue on this path, so logs still waiting go out with the next
    // flush. Only a failure that ReportIfUnreachable doesn't claim is logged as an error.
    if (!NReachability::ReportIfUnreachable(std::current_exception())) AnalyticLogger::Instance().Error(std::current_exception());
  }
}

void LogSendService::SaveRequest() {
  size_t count = 0;
  {
    std::lock_guard guard(stateLock);
    // Raising the generation, aborting the post and emptying the queue form one locked step: a
    // post that ends later finds the changed generation and leaves the counters alone.
    ++stopGeneration;
    if (inFlightAbort) inFlightAbort->store(true);
    auto logs = waitingQueue.Clear();
    auto list = nlohmann::ordered_json::array();
    for (const auto& log : logs) list.push_back(nlohmann::ordered_json::parse(log->ToStored().ToJson()));
    NDataPool::Instance().Save(cachedRequestList, list);
    count = logs.size();
    stored += count;
    awaitingWrite = count;
  }
}

void LogSendService::DataFileWritten() {
  std::optional<size_t> count;
  {
    std::lock_guard guard(stateLock);
    // Taken and cleared at once, so a save is reported at most once; a file write with no save
    // before it finds nullopt and stays silent.
    count = std::exchange(awaitingWrite, std::nullopt);
  }
  // A failed write was reported by the data pool; the logs stay in it for the next save.
  if (count && NDataPool::LastWriteSucceeded()) {
    AnalyticLogger::Instance().Info("Unsent requests Save success : " + std::to_string(*count) + " requests");
  }
}

std::optional<std::vector<std::shared_ptr<IDataLog>>> LogSendService::ReadStoredRequests(const std::string& text,
                                                                                         const std::string& listName,
                                                                                         uint64_t& refused) {
  // With exceptions turned off, broken text gives a discarded value, which the next line tests.
  const auto list = nlohmann::ordered_json::parse(text, nullptr, false);
  if (list.is_discarded() || !list.is_array()) {
    CoreLogger::Instance().Warning("The stored unsent requests under " + listName + " are not a list of logs; they were deleted");
    return std::nullopt;
  }
  std::vector<std::shared_ptr<IDataLog>> logs;
  size_t index = 0;
  for (const auto& entry : list) {
    try {
      logs.push_back(NLogKinds::FromStored(entry));
    } catch (const std::exception& e) {
      CoreLogger::Instance().Warning("Stored unsent request " + std::to_string(index) + " under " + listName +
                                     " was refused: " + JsonUtil::DescribeError(e));
      ++refused;
    }
    // Refused entries are numbered too, so the warning names the position in the stored list: of
    // three entries with the second unreadable, it says 1, two logs are returned and refused grows
    // by 1.
    ++index;
  }
  return logs;
}

void LogSendService::LoadRequests() {
  auto& pool = NDataPool::Instance();
  auto text = pool.Cache().TryGet(cachedRequestList);
  if (!text) return;
  uint64_t refusedNow = 0;
  auto logs = ReadStoredRequests(*text, cachedRequestList, refusedNow);
  if (!logs) {
    // Text that isn't a list would be turned down again at every load, so the key goes.
    pool.Delete(cachedRequestList);
    return;
  }
  const size_t count = logs->size();
  {
    // Queueing and deleting share stateLock with SaveRequest: were a save to run between them, the
    // delete would remove the list it had just stored.
    std::lock_guard guard(stateLock);
    refused += refusedNow;
    waitingQueue.EnqueueAll(std::move(*logs));
    loaded += count;
    pool.Delete(cachedRequestList);
  }
  AnalyticLogger::Instance().Info("Unsent requests Load success : " + std::to_string(count) + " requests");
}

LogSendCounts LogSendService::Counts() {
  std::lock_guard guard(stateLock);
  LogSendCounts c;
  c.enqueued = enqueued.load();
  c.loaded = loaded;
  c.acknowledged = acknowledged;
  c.discarded = discarded;
  c.stored = stored;
  c.refused = refused;
  c.queued = waitingQueue.Count();
  return c;
}

}  // namespace norvo
