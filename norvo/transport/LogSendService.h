// The send queues: logs wait in memory until the repeating flush posts them as one batch; at
// game stop the unsent ones go to the data pool and come back at the next continue or start.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "norvo/action/EndAction.h"
#include "norvo/analytics/IDataLog.h"
#include "norvo/util/NLimitQueue.h"

namespace norvo {

/// What became of the logs this service was given, this process.
struct LogSendCounts {
  uint64_t enqueued = 0;      // given to Enqueue
  uint64_t loaded = 0;        // read back from the data pool
  uint64_t acknowledged = 0;  // in a batch the collector's reply acknowledged
  uint64_t discarded = 0;     // taken out by the kill switch
  uint64_t stored = 0;        // written to the data pool at game stop
  uint64_t refused = 0;       // stored entries that could not be rebuilt
  size_t queued = 0;          // in the queue now (in flight included)
  /// Dropped by the queue limit: whatever is in none of the other states.
  uint64_t Dropped() const { return enqueued + loaded - acknowledged - discarded - stored - queued; }
};

class LogSendService : public std::enable_shared_from_this<LogSendService> {
 public:
  static constexpr int32_t kQueueLimit = 100;
  static constexpr const char* kCachedRequestList = "Request_Queue";

  /// The process-wide service; made (and started) on first use. Any thread after start-up.
  static std::shared_ptr<LogSendService> Instance();
  /// Drops the service and its test twin (SDK shutdown): the flush stops, a post is aborted.
  static void Reset();

  virtual ~LogSendService() = default;

  /// Any thread; never waits on disk or network.
  void Enqueue(std::shared_ptr<IDataLog> log);
  /// One flush run (the repeating action's work, on a worker).
  void FlushQueue();
  /// Game stop: moves every queued log to the data pool.
  void SaveRequest();
  /// Start and game continue: appends the stored logs to the queue and deletes the key.
  void LoadRequests();
  /// The logs of a stored unsent-request list, in order; an entry that cannot be rebuilt is
  /// reported and counted in `refused`. Nothing when the text is not a list.
  static std::optional<std::vector<std::shared_ptr<IDataLog>>> ReadStoredRequests(const std::string& text,
                                                                                   const std::string& listName,
                                                                                   uint64_t& refused);

  std::vector<std::shared_ptr<IDataLog>> Snapshot() { return waitingQueue.Snapshot(); }
  size_t Count() const { return waitingQueue.Count(); }
  LogSendCounts Counts();
  const std::string& CachedRequestList() const { return cachedRequestList; }
  std::shared_ptr<RepeatAction> Flushing() const { return flushing; }

 protected:
  LogSendService(std::string cachedRequestList, bool testPipeline);
  /// Schedules the flush, loads the stored queue and subscribes to game stop and continue.
  void Start();
  void Stop();

  template <class S>
  static std::shared_ptr<S> Make();

 private:
  const std::string cachedRequestList;
  const bool testPipeline;
  NLimitQueue<std::shared_ptr<IDataLog>> waitingQueue{kQueueLimit};
  std::shared_ptr<RepeatAction> flushing;
  int stopToken = 0;
  int continueToken = 0;
  int writtenToken = 0;
  /// Reports the queue saved at the last stop once the data file holds it (or not at all).
  void DataFileWritten();

  std::atomic<uint64_t> enqueued{0};
  std::mutex stateLock;  // guards everything below; held around snapshot, acknowledgement and save
  uint64_t stopGeneration = 0;  // bumped by each save: a post begun before it acknowledges nothing
  std::shared_ptr<std::atomic<bool>> inFlightAbort;
  uint64_t loaded = 0;
  uint64_t acknowledged = 0;
  uint64_t discarded = 0;
  uint64_t stored = 0;
  uint64_t refused = 0;
  std::optional<size_t> awaitingWrite;  // logs stored in the data pool at the last stop, not yet on disk
};

/// The same pipeline for the test collector, flushed only while the analytics test switch is on.
class TestLogSendService : public LogSendService {
 public:
  static constexpr const char* kCachedRequestList = "Request_Queue_Test";
  static std::shared_ptr<TestLogSendService> Instance();

 private:
  friend class LogSendService;
  TestLogSendService() : LogSendService(kCachedRequestList, true) {}
};

}  // namespace norvo
