// Local dates for the retention values: today's date and the date of a stored moment in the
// player's time zone, and the moment local midnight of a date begins. Tests give their own zone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Lumo {

class LocalCalendar {
 public:
  virtual ~LocalCalendar() = default;
  /// Seconds since 1970-01-01 UTC.
  virtual int64_t NowUtcSeconds() const = 0;
  /// The local date at a UTC moment.
  virtual std::chrono::year_month_day DateAt(int64_t utcSeconds) const = 0;
  /// The UTC moment at which the local date begins.
  virtual int64_t MidnightUtc(std::chrono::year_month_day date) const = 0;

  std::chrono::year_month_day Today() const { return DateAt(NowUtcSeconds()); }

  /// The process's clock and time zone.
  static const LocalCalendar& System();
  /// 1 for 1 January.
  static int DayOfYear(std::chrono::year_month_day date);
  /// Calendar days from `from` to `to` (negative when `to` is earlier).
  static int64_t DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to);
  /// 100-nanosecond ticks since 1601-01-01 UTC, and back (whole seconds).
  static int64_t FileTimeFromUtc(int64_t utcSeconds);
  static int64_t UtcFromFileTime(int64_t fileTime);
};

}  // namespace Lumo
