// One word about unreachable services instead of one error per failed request: while nothing
// reaches them, the first failure says (at Warning level) that logs are kept for later; the
// next such word comes only after a request has got through again.
#pragma once

#include <exception>

namespace norvo {

class NReachability {
 public:
  /// When `error` says the peer was never reached, reports it (once until the next success)
  /// and returns true; any other error is left to the caller. Any thread.
  static bool ReportIfUnreachable(std::exception_ptr error);
  /// A request got through: the next unreachable peer is reported again. Any thread.
  static void Reached();
  /// Forgets what was reported (SDK shutdown, tests).
  static void Reset();
};

}  // namespace norvo
