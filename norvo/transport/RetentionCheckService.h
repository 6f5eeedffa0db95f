// Active days and retention: the first launch of each new local date counts and is reported.
#pragma once

#include <cstdint>

#include "norvo/util/NDateTime.h"

namespace norvo {

class RetentionCheckService {
 public:
  /// The data-pool key of the last launch seen (a local date-time).
  static constexpr const char* LatestLoginDateKey = "LATEST_DATE";

  /// Whole days from the first login date to today's local date; 0 when today is not later.
  static int32_t Retention();
  /// Today's local date is later than the date of the last launch seen (the first login date
  /// when none is stored).
  static bool RetentionChanged();
  static int32_t ActiveDays();
  static void SetActiveDays(int32_t days);
  static NDateTime FirstLoginDate();

  /// Start-up hook: Refresh, then stores now as the last launch. Main thread.
  static void Init();
  /// Counts today once and schedules its retention log (sent after the SDK's initialisation).
  static void Refresh();
};

}  // namespace norvo
