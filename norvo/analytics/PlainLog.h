// The base of every analytics log: its creation time and how it is sent.
#pragma once

#include <cstdint>
#include <string>

#include "norvo/analytics/IDataLog.h"

namespace norvo {

class PlainLog : public IDataLog {
 public:
  /// Unix milliseconds (UTC) at construction; never part of the record.
  int64_t clientCreateDate = 0;

  int64_t CreatedTime() const override { return clientCreateDate; }
  /// Default: the class name.
  std::string Event() const override { return ClassName(); }
  /// Queues a copy of this log for the collector (and for the test collector when the test
  /// switch is on). Call once, any thread.
  virtual void Send();

 protected:
  PlainLog();
};

}  // namespace norvo
