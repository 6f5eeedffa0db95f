// Where sent logs go: the transport attaches its queues here. Until one is attached, sent logs
// wait in a holding list of at most 101 (the oldest dropped first) and are handed over on attach.
#pragma once

#include <memory>
#include <vector>

#include "norvo/analytics/IDataLog.h"

namespace norvo {

class NLogOutlet {
 public:
  virtual ~NLogOutlet() = default;
  /// The main queue. Any thread; must not block.
  virtual void Enqueue(std::shared_ptr<IDataLog> log) = 0;
  /// The test collector's queue.
  virtual void EnqueueTest(std::shared_ptr<IDataLog> log) = 0;
  /// The analytics test switch: sent logs also go to the test queue.
  virtual bool TestingOn() const = 0;

  /// Attaches `outlet` (nullptr detaches) and hands it the held logs. Any thread.
  static void Attach(std::shared_ptr<NLogOutlet> outlet);
  /// Hands a sent log on. Any thread.
  static void Deliver(std::shared_ptr<IDataLog> log);
  /// Removes and returns the held logs, oldest first.
  static std::vector<std::shared_ptr<IDataLog>> TakeHeld();

  static constexpr size_t kHeldLimit = 101;
};

}  // namespace norvo
