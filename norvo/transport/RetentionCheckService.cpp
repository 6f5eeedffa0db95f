// The retention service.
#include "norvo/transport/RetentionCheckService.h"

#include <optional>

#include "norvo/action/ChainAction.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/core/NTime.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {

namespace {
// Works on local calendar days, not elapsed hours, to find retention and count active days.
// Refresh compares today with the last launch kept in the data pool, and on a new day raises the
// count and schedules a retention log. Init then stores the current time, which stops a second
// launch on that date from counting again.
NDateTime Today() { return NDateTime::Local(NTime::CurrentTimeMillis()); }
}  // namespace

int32_t RetentionCheckService::Retention() {
  // A first login at 23:50 and a check at 00:10 the next night give 1, though twenty minutes
  // passed. A clock set back before the first login gives 0.
  const int64_t days = Today().CivilDay() - FirstLoginDate().CivilDay();
  return days > 0 ? static_cast<int32_t>(days) : 0;
}

bool RetentionCheckService::RetentionChanged() {
  const auto latest = NDataPool::Instance().GetOrDefault<NDateTime>(LatestLoginDateKey, FirstLoginDate());
  return Today().CivilDay() > latest.CivilDay();
}

int32_t RetentionCheckService::ActiveDays() { return NPlayerInfoRepo::ActiveDays(); }
void RetentionCheckService::SetActiveDays(int32_t days) { NPlayerInfoRepo::SetActiveDays(days); }
NDateTime RetentionCheckService::FirstLoginDate() { return NPlayerInfoRepo::FirstLoginDate(); }

void RetentionCheckService::Init() {
  // Must run before the save: with today already stored, the comparison would find no new day.
  Refresh();
  NDataPool::Instance().Save(LatestLoginDateKey, Today());
  AnalyticLogger::Instance().Info("RetentionCheckService init complete");
}

void RetentionCheckService::Refresh() {
  const NDateTime first = FirstLoginDate();
  const int64_t today = Today().CivilDay();
  bool count = false;
  NDataPool::Instance().Compute<NDateTime>(LatestLoginDateKey,
                                           [&](bool present, const NDateTime& latest) -> std::optional<NDateTime> {
                                             if (!present) {
                                               count = true;
                                               return first;
                                             }
                                             // Strictly later, so a launch after a five-day gap
                                             // adds one day, not five.
                                             count = today > latest.CivilDay();
                                             return latest;
                                           });
  if (!count) return;
  SetActiveDays(ActiveDays() + 1);
  // The date is captured by value because the action may run after this method has returned.
  std::make_shared<WaitInit<>>(std::function<void()>([first] { NRetentionLog(first).Send(); }))->Schedule();
}

}  // namespace norvo
