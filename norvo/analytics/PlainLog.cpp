// Creation time and sending of analytics logs.
#include "norvo/analytics/PlainLog.h"

#include "norvo/analytics/NLogOutlet.h"
#include "norvo/analytics/detail/Core.h"

namespace norvo {

PlainLog::PlainLog() : clientCreateDate(NTime::CurrentTimeMillis()) {}

void PlainLog::Send() { NLogOutlet::Deliver(Clone()); }

}  // namespace norvo
