// Funnel step logs and the per-device step marks they keep.
#include "norvo/analytics/NFunnelLog.h"

#include <fmt/format.h>

namespace norvo {
namespace {

// Builds funnel logs while keeping one time mark per funnel and step in NDataPool, under keys such
// as "shop2" for step 2 of "shop". A constructor first checks that the preceding step has a mark,
// then marks its own step, then derives the funnel day from the mark of step 0. NFunnelLog only
// reports faults, while NFilteredFunnelLog also clears logValid, which makes its Send do nothing.
std::string StepKey(const std::string& funnel, int32_t priority) { return funnel + std::to_string(priority); }

/// Marks the step as joined now; false when the device had joined it before (the first mark stays).
bool JoinStep(const std::string& funnel, int32_t priority) {
  bool fresh = false;
  NDataPool::Instance().Compute<NDateTime>(StepKey(funnel, priority), [&](bool present, NDateTime old) -> std::optional<NDateTime> {
    // Returning the old time keeps the first join time when a step is repeated.
    if (present) return old;
    fresh = true;
    return NDateTime::Utc(NTime::CurrentTimeMillis());
  });
  if (!fresh) {
    AnalyticLogger::Instance().Error(
        fmt::format("Dwh Log invalid logic : This device already joined the funnel {} of the priority {}", funnel, priority));
  }
  return fresh;
}

/// The local date of the funnel's first step; when step 0 was never logged, today's local
/// midnight (as UTC) is stored for it first.
std::string FunnelDay(const std::string& funnel) {
  auto first = NDataPool::Instance().Compute<NDateTime>(StepKey(funnel, 0), [](bool present, NDateTime old) -> std::optional<NDateTime> {
    if (present) return old;
    // Local midnight is kept as a UTC instant, and turning it back to local time below gives
    // today's date. The stored mark also counts as step 0 being joined.
    return NDateTime::Utc(NDateTime::Local(NTime::CurrentTimeMillis()).StartOfDay().unixMillis);
  });
  return NDateTime::Local(first->unixMillis).DateString();
}

bool EarlierStepMissing(const std::string& funnel, int32_t priority) {
  // Step 0 has no predecessor. For the others only the step directly before is looked up, so step
  // 3 asks for step 2 alone.
  return priority != 0 && !NDataPool::Instance().HasKey(StepKey(funnel, priority - 1));
}

}  // namespace

NFunnelLog::NFunnelLog(std::string funnelName, std::string action, int32_t priority, std::optional<int32_t> currentLevel) {
  LogParams({Arg(funnelName), Arg(action), Arg(priority), Arg(currentLevel)});
  // Must come before FunnelDay, which may store a mark for step 0 and so hide that step 1 came
  // without it.
  if (EarlierStepMissing(funnelName, priority)) {
    AnalyticLogger::Instance().Error("Dwh Log invalid logic : Funnel " + funnelName + " not created in order in this device instance");
  }
  // Must also precede FunnelDay: otherwise a first step 0 would find the midnight mark just stored
  // and be reported as a repeat.
  JoinStep(funnelName, priority);
  funnelDay = FunnelDay(funnelName);
  this->funnelName = std::move(funnelName);
  this->action = std::move(action);
  this->priority = CheckNumberNonNegative(priority, "priority");
  this->currentLevel = currentLevel;
}

const std::vector<NLogField<NFunnelLog>>& NFunnelLog::Fields() {
  using L = NFunnelLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("funnelName", &L::funnelName, Key("funnelName$")),
      Field<L>("funnelDay", &L::funnelDay, Key("funnelDay$")),
      Field<L>("priority", &L::priority, Key("priority$")),
      Field<L>("action", &L::action),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
  };
  return table;
}

NFilteredFunnelLog::NFilteredFunnelLog(std::string funnelName, std::string action, int32_t priority,
                                       std::optional<int32_t> currentLevel) {
  LogParams({Arg(funnelName), Arg(action), Arg(priority), Arg(currentLevel)});
  if (EarlierStepMissing(funnelName, priority)) {
    AnalyticLogger::Instance().Error("Dwh Log invalid logic : Funnel " + funnelName +
                                     " not created in order in this device instance, this log won't be sent to server");
    logValid = false;
    // The fields keep their defaults, so funnelName stays empty in such a log.
    return;  // nothing is stored for a step out of order
  }
  // A repeated step still gets its fields filled; only sending is blocked.
  if (!JoinStep(funnelName, priority)) logValid = false;
  funnelDay = FunnelDay(funnelName);
  this->funnelName = std::move(funnelName);
  this->action = std::move(action);
  this->priority = CheckNumberNonNegative(priority, "priority");
  this->currentLevel = currentLevel;
}

void NFilteredFunnelLog::Send() {
  // The flag is read at send time, so the constructor's verdict holds however late Send is called.
  if (logValid) PlainLog::Send();
}

const std::vector<NLogField<NFilteredFunnelLog>>& NFilteredFunnelLog::Fields() {
  using L = NFilteredFunnelLog;
  static const std::vector<NLogField<L>> table = {
      Field<L>("funnelName", &L::funnelName, Key("funnelName$")),
      Field<L>("funnelDay", &L::funnelDay, Key("funnelDay$")),
      Field<L>("priority", &L::priority, Key("priority$")),
      Field<L>("action", &L::action),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
      Field<L>("logValid", &L::logValid, Ignored()),
  };
  return table;
}

}  // namespace norvo
