// Small numeric ids for threads, the way the SDK names lock owners and the main thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace norvo {

class NThreadId {
 public:
  /// The calling thread's id: 1 for the first thread that asks, then 2, 3 ... never reused.
  static int32_t Current() {
    static std::atomic<int32_t> next{1};
    thread_local const int32_t id = next.fetch_add(1);
    return id;
  }
};

}  // namespace norvo
