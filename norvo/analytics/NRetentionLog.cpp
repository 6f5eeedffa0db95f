// Retention logs.
#include "norvo/analytics/NRetentionLog.h"

namespace norvo {

// Turns a moment into a one-field log: the debug line gets the ToString text, while the log keeps
// just what DateString returns.
NRetentionLog::NRetentionLog(const NDateTime& localDate) {
  LogParams({localDate.ToString()});
  this->localDate = localDate.DateString();
}

const std::vector<NLogField<NRetentionLog>>& NRetentionLog::Fields() {
  using L = NRetentionLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("localDate", &L::localDate),
  };
  return table;
}

}  // namespace norvo
