// LocalCalendar: calendar arithmetic, and the system's zone through the C library.
#include "tracking/LocalCalendar.h"

#include <ctime>

namespace Lumo {
namespace {

using namespace std::chrono;

// Converts between UTC seconds, local calendar dates and 100-nanosecond ticks counted from 1601.
// SystemCalendar supplies the clock and the zone-dependent conversions, while the static helpers
// are pure arithmetic and need no zone. The base class builds Today from the virtual methods, so
// another calendar only has to replace those.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

// Rounds toward negative infinity, where plain division rounds toward zero: FloorDiv(-1, 10) is
// -1, not 0. Moments before the epoch thus land in the right second.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

class SystemCalendar : public LocalCalendar {
 public:
  int64_t NowUtcSeconds() const override {
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
  year_month_day DateAt(int64_t utcSeconds) const override {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // The C structure counts years from 1900 and months from 0, so 2024 March arrives as 124 and
    // 2.
    return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} / day{static_cast<unsigned>(local.tm_mday)};
  }
  int64_t MidnightUtc(year_month_day date) const override {
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    // A negative value makes mktime work out itself whether daylight saving time applies on that
    // date; a fixed 0 or 1 could shift the result by an hour.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
  }
};

}  // namespace

const LocalCalendar& LocalCalendar::System() {
  // Built on the first call and shared by all callers for the rest of the run; it holds no state.
  static const SystemCalendar calendar;
  return calendar;
}

// Counts from 1 January of the same year, so leap days are included: 1 March is 61 in 2024 and 60
// in 2023.
int LocalCalendar::DayOfYear(year_month_day date) {
  const sys_days first{date.year() / January / 1};
  return static_cast<int>((sys_days{date} - first).count()) + 1;
}

// Works on dates rather than seconds, so a day of 23 or 25 hours still counts as one.
int64_t LocalCalendar::DaysBetween(year_month_day from, year_month_day to) { return (sys_days{to} - sys_days{from}).count(); }

// UTC second 0 gives 116444736000000000 ticks.
int64_t LocalCalendar::FileTimeFromUtc(int64_t utcSeconds) { return (utcSeconds + kSecondsFrom1601To1970) * kTicksPerSecond; }

// Drops the part of a second by rounding down, so whole seconds survive a round trip through
// FileTimeFromUtc.
int64_t LocalCalendar::UtcFromFileTime(int64_t fileTime) { return FloorDiv(fileTime, kTicksPerSecond) - kSecondsFrom1601To1970; }

}  // namespace Lumo
