// The SDK's time functions. Wall-clock time comes from the host, so tests can inject a clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "norvo/util/NDateTime.h"

namespace norvo {

class NTime {
 public:
  /// Now in UTC as Unix milliseconds (the host's clock; the system clock without a host).
  static int64_t CurrentTimeMillis();
  static int64_t CurrentTimeSec() { return CurrentTimeMillis() / 1000; }
  /// The high-resolution steady timer in nanoseconds.
  static int64_t CurrentTimeNano();
  /// yyyy-MM-dd of the date as shown in its offset.
  static std::string DateToString(const NDateTime& dateTime) { return dateTime.DateString(); }
  static std::optional<NDateTime> StringToDate(const std::string& text) { return NDateTime::Parse(text); }
  /// Whole days in `milliseconds`.
  static int64_t DateSinceEpoch(int64_t milliseconds) { return milliseconds / 86'400'000; }
};

}  // namespace norvo
