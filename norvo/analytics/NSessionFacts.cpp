// Play-time and retention facts for the common log fields.
#include "norvo/analytics/NSessionFacts.h"

#include <mutex>

#include "norvo/analytics/detail/Core.h"
#include "norvo/util/NUuid.h"

namespace norvo {
namespace {

// Answers each fact from an installed source function when there is one, and otherwise from the
// player data, the data pool or a UUID made once per process. Sources are looked up on every call,
// so a replacement takes effect at the next one.
std::mutex sourceLock;  // guards source
NSessionFactSource source;

// Returns a copy so that the source functions run without the lock held.
NSessionFactSource Current() {
  std::lock_guard guard(sourceLock);
  return source;
}

int64_t CivilDayOf(const NDateTime& d) {
  const int64_t shifted = d.unixMillis + int64_t{d.offsetMinutes} * 60'000;
  // Rounds down for negative times as well: -1 ms gives day -1, where plain division would give 0.
  return shifted >= 0 ? shifted / 86'400'000 : -((-shifted + 86'399'999) / 86'400'000);
}

}  // namespace

int32_t NSessionFacts::RetentionDay() {
  if (auto f = Current().retentionDay) return f();
  const int64_t first = CivilDayOf(NPlayerInfoRepo::FirstLoginDate());
  const int64_t today = CivilDayOf(NDateTime::Local(NTime::CurrentTimeMillis()));
  return today > first ? static_cast<int32_t>(today - first) : 0;
}

std::string NSessionFacts::SessionUid() {
  if (auto f = Current().sessionUid) return f();
  static const std::string uid = NewUuid();
  return uid;
}

int64_t NSessionFacts::SessionsSum() {
  if (auto f = Current().sessionsSum) return f();
  return NDataPool::Instance().GetOrDefault<int64_t>("Session_Total_USER_TOTAL_TIME", 0);
}

void NSessionFacts::SetSource(NSessionFactSource next) {
  std::lock_guard guard(sourceLock);
  source = std::move(next);
}

std::string NSessionFacts::NewUuid() { return NUuid::NewV4(); }

}  // namespace norvo
