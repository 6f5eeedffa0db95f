// The SDK's time functions.
#include "norvo/core/NTime.h"

#include <chrono>

#include "norvo/NorvoHostAccess.h"

namespace norvo {

// Wall-clock milliseconds come from the attached host if there is one, otherwise from the system
// clock, while the nanosecond timer reads the steady clock and never asks the host.
int64_t NTime::CurrentTimeMillis() {
  if (NorvoHost* host = NorvoHostAccess::Get()) return host->NowMillis();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t NTime::CurrentTimeNano() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace norvo
