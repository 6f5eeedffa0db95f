// The wall-clock wait instruction.
#include "norvo/core/NTime.h"
#include "norvo/sequence/NRoutine.h"

namespace norvo {

bool NWaitMillis::KeepWaiting() {
  const int64_t now = NTime::CurrentTimeMillis();
  if (start < 0) start = now;
  return now - start < millis;
}

}  // namespace norvo
