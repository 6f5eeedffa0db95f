// The reported-once switch behind NReachability.
#include "norvo/core/NReachability.h"

#include <atomic>

#include "norvo/core/NSdkException.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {
namespace {
// Turns a run of failed requests into a single warning by keeping one process-wide flag that a
// success or a reset clears.
std::atomic<bool> reported{false};
}  // namespace

bool NReachability::ReportIfUnreachable(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const NUnreachableException& e) {
    // The exchange sets the flag and reads its old value in one step, so of several threads
    // failing together one logs.
    if (!reported.exchange(true)) {
      CoreLogger::Instance().Warning(std::string("The network services cannot be reached (") + e.what() +
                                     "); logs are kept and sent when they can be");
    }
    return true;
  } catch (...) {
  }
  return false;
}

void NReachability::Reached() { reported = false; }

void NReachability::Reset() { reported = false; }

}  // namespace norvo
