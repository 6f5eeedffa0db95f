// The player repository: cached values over the data pool.
#include "norvo/core/NPlayerInfoRepo.h"

#include <array>
#include <atomic>
#include <mutex>

#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NTime.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/util/NConcurrentDict.h"

namespace norvo {

namespace {

// One lock for the cached values; the data pool's own per-key locks serialise the stores.
struct Cache {
  // Keeps player facts in memory over the persistent pool. A getter takes cacheLock, fills an
  // empty optional from the pool and answers from memory afterwards, while setters change pool and
  // cache under that same lock. Ad counts take another path, through a per-key concurrent map and
  // snapshots read without a lock, and self-defined properties go straight to the pool.
  std::optional<std::string> accountId;
  std::optional<int64_t> firstLogInMillis;
  std::optional<NDateTime> firstLogInDateTime;
  std::optional<int32_t> activeDays;
  std::optional<int32_t> maxPassedLevel;
  std::optional<int32_t> sessionId;
  std::optional<std::string> installVersion;
  // The two A/B strings have no stored copy: they start empty in each process and are lost on
  // Reset.
  std::string abTestingVariable;
  std::string abTestingValue;
  std::optional<int32_t> inAppCount;
  std::optional<nlohmann::ordered_json> inAppLtv;
  // Two levels of optional: an empty outer one means not read yet, an empty inner one means read
  // and found absent. Absence is cached this way too.
  std::optional<std::optional<double>> adLtv;
  std::optional<std::optional<int32_t>> firstInAppLv;
  std::optional<std::optional<NDateTime>> firstInAppDate;
};
std::mutex cacheLock;  // guards cache
Cache cache;

NConcurrentDict<std::string, int32_t>& AdCounts() {
  // Uses the same key strings as the pool. The Ad methods take this map's key lock first and the
  // pool's inside it; the opposite order elsewhere could deadlock.
  static NConcurrentDict<std::string, int32_t> counts;
  return counts;
}

// The counts of the five ad types as every log reads them: written under the count's key lock
// (so in the order the counts change), read without a lock.
struct AdCountSnapshot {
  std::atomic<int32_t> value{0};
  std::atomic<bool> loaded{false};
};
// Indexed by the enumeration's numeric value, so the ad types must stay numbered 0 to 4.
std::array<AdCountSnapshot, 5> adCountSnapshots;

AdCountSnapshot* SnapshotOf(AdType type) {
  const auto i = static_cast<size_t>(type);
  return i < adCountSnapshots.size() ? &adCountSnapshots[i] : nullptr;
}

// Inside the key's lock: the count as it now stands.
int32_t Publish(AdType type, int32_t value) {
  if (AdCountSnapshot* s = SnapshotOf(type)) {
    // The value goes in before the release store of the flag, so a reader that sees loaded through
    // an acquire load also sees this value or a newer one.
    s->value.store(value, std::memory_order_relaxed);
    s->loaded.store(true, std::memory_order_release);
  }
  return value;
}

NDataPool& Pool() { return NDataPool::Instance(); }

// The caller must hold cacheLock for as long as it uses the returned reference. A stored value
// that is not an object is replaced in memory only; the pool keeps it until Update saves the map.
nlohmann::ordered_json& LtvLocked() {
  if (!cache.inAppLtv) {
    cache.inAppLtv = Pool().GetOrSet<nlohmann::ordered_json>(NPlayerInfoRepo::InApp::kLtv, nlohmann::ordered_json::object());
    if (!cache.inAppLtv->is_object()) cache.inAppLtv = nlohmann::ordered_json::object();
  }
  return *cache.inAppLtv;
}

}  // namespace

std::string NPlayerInfoRepo::AccountID() {
  std::lock_guard guard(cacheLock);
  if (!cache.accountId) {
    if (Pool().HasKey(kAccountId)) {
      // When the stored id is unreadable, the device id is used and cached, unlike the branch
      // below, which caches nothing.
      cache.accountId = Pool().GetOrDefault<std::string>(kAccountId, NDeviceInfoRepo::DeviceId());
    } else {
      return NDeviceInfoRepo::DeviceId();  // not stored: a later stored id takes over
    }
  }
  return *cache.accountId;
}

void NPlayerInfoRepo::SetAccountID(const std::string& id) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kAccountId, id);
  cache.accountId = id;
}

int64_t NPlayerInfoRepo::FirstLogInMillis() {
  std::lock_guard guard(cacheLock);
  if (!cache.firstLogInMillis) cache.firstLogInMillis = Pool().GetOrSet<int64_t>(kCreateDate, NTime::CurrentTimeMillis());
  return *cache.firstLogInMillis;
}

void NPlayerInfoRepo::SetFirstLogInMillis(int64_t millis) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kCreateDate, millis);
  cache.firstLogInMillis = millis;
  // The local date is derived from the millis, so it must be dropped here or FirstLogInDateTime
  // would go on returning the old one.
  cache.firstLogInDateTime.reset();
}

NDateTime NPlayerInfoRepo::FirstLogInDateTime() {
  // Called before the lock is taken, because FirstLogInMillis locks the same non-recursive mutex.
  const int64_t millis = FirstLogInMillis();
  std::lock_guard guard(cacheLock);
  if (!cache.firstLogInDateTime) cache.firstLogInDateTime = NDateTime::Local(millis);
  return *cache.firstLogInDateTime;
}

NDateTime NPlayerInfoRepo::FirstLoginDate() { return FirstLogInDateTime().StartOfDay(); }

int32_t NPlayerInfoRepo::ActiveDays() {
  // Also fetched ahead of the lock, since it ends in two methods that take cacheLock.
  const NDateTime first = FirstLoginDate();
  std::lock_guard guard(cacheLock);
  if (!cache.activeDays) {
    cache.activeDays = Pool()
                           .ComputeIfAbsent<int32_t>(kActiveDays,
                                                     [&] {
                                                       const int64_t today = NDateTime::Local(NTime::CurrentTimeMillis()).CivilDay();
                                                       // Subtracts day numbers, not times: a first launch
                                                       // at 23:50 read at 00:10 the next day gives 1. A
                                                       // clock set back before the first date gives a
                                                       // negative difference, stored as 0.
                                                       const int64_t days = today - first.CivilDay();
                                                       return static_cast<int32_t>(days > 0 ? days : 0);
                                                     })
                           .second;
  }
  return *cache.activeDays;
}

void NPlayerInfoRepo::SetActiveDays(int32_t days) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kActiveDays, days);
  cache.activeDays = days;
}

int32_t NPlayerInfoRepo::MaxPassedLevel() {
  std::lock_guard guard(cacheLock);
  if (!cache.maxPassedLevel) cache.maxPassedLevel = Pool().GetOrSet<int32_t>(kMaxLevel, 0);
  return *cache.maxPassedLevel;
}

void NPlayerInfoRepo::SetMaxPassedLevel(int32_t level) {
  std::lock_guard guard(cacheLock);
  // Caches what Compute returns, so memory and pool agree: with 7 stored, level 5 leaves 7 and
  // level 9 stores 9. Testing present lets the first level be stored even if it is below the
  // default 0.
  cache.maxPassedLevel = Pool().Compute<int32_t>(kMaxLevel, [level](bool present, int32_t old) -> std::optional<int32_t> {
    return present && old >= level ? old : level;
  });
}

int32_t NPlayerInfoRepo::SessionId() {
  std::lock_guard guard(cacheLock);
  if (!cache.sessionId) {
    // An absent count arrives as 0, so the first session is 1; a stored 4 becomes 5. The cached
    // number prevents a second increment until Reset.
    cache.sessionId = Pool().Compute<int32_t>(kSessionCount, [](bool, int32_t old) -> std::optional<int32_t> { return old + 1; });
  }
  return *cache.sessionId;
}

void NPlayerInfoRepo::SetSessionId(int32_t id) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kSessionCount, id);
  cache.sessionId = id;
}

std::string NPlayerInfoRepo::InstallVersion() {
  const std::string current = NDeviceInfoRepo::AppVersion();
  std::lock_guard guard(cacheLock);
  // The current version is stored only when no readable one exists, so after an app update the
  // earlier version is still returned.
  if (!cache.installVersion) cache.installVersion = Pool().GetOrSet<std::string>(kInstallVersion, current);
  return *cache.installVersion;
}

std::string NPlayerInfoRepo::AbTestingVariable() {
  std::lock_guard guard(cacheLock);
  return cache.abTestingVariable;
}
void NPlayerInfoRepo::SetAbTestingVariable(const std::string& name) {
  std::lock_guard guard(cacheLock);
  cache.abTestingVariable = name;
}
std::string NPlayerInfoRepo::AbTestingValue() {
  std::lock_guard guard(cacheLock);
  return cache.abTestingValue;
}
void NPlayerInfoRepo::SetAbTestingValue(const std::string& value) {
  std::lock_guard guard(cacheLock);
  cache.abTestingValue = value;
}

int32_t NPlayerInfoRepo::InApp::InAppCount() {
  std::lock_guard guard(cacheLock);
  if (!cache.inAppCount) cache.inAppCount = Pool().GetOrSet<int32_t>(kCount, 0);
  return *cache.inAppCount;
}

void NPlayerInfoRepo::InApp::SetInAppCount(int32_t count) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kCount, count);
  cache.inAppCount = count;
}

void NPlayerInfoRepo::InApp::Update(const Decimal& amount, const std::string& currency) {
  std::lock_guard guard(cacheLock);
  nlohmann::ordered_json& ltv = LtvLocked();
  InAppData record;
  record.isoCurrencyCode = currency;
  // Checked first because operator[] on a missing key would insert a null entry into the map.
  if (ltv.contains(currency)) {
    try {
      record = ltv[currency].get<InAppData>();
    } catch (const std::exception&) {
      record = InAppData{0, currency, 0, 0};  // an unreadable record starts over
    }
  }
  // Works on a copy of the record, so an overflow returns with both the cached map and the pool
  // unchanged.
  try {
    record.Update(amount);
  } catch (const std::overflow_error&) {
    CoreLogger::Instance().Error("The " + currency + " purchase total is beyond 38 digits; the purchase of " +
                                 amount.ToString() + " is not added to it");
    return;
  }
  ltv[currency] = record;
  // The whole map is saved under one key. Holding cacheLock from the read to this save keeps
  // parallel purchases from overwriting each other, as the pool's lock covers the save alone.
  Pool().Save(kLtv, ltv);
}

std::vector<InAppData> NPlayerInfoRepo::InApp::Records() {
  std::lock_guard guard(cacheLock);
  std::vector<InAppData> out;
  for (auto& [code, value] : LtvLocked().items()) {
    // Each record is converted on its own, so one unreadable entry is left out and the rest are
    // still returned.
    try {
      out.push_back(value.get<InAppData>());
    } catch (const std::exception&) {
    }
  }
  return out;
}

InAppData NPlayerInfoRepo::InApp::InAppLtv() {
  InAppData best{0, "unknown", 0, 0};
  for (const auto& record : Records()) {
    // Strictly greater keeps the earlier currency when counts are equal, and a record with count 0
    // does not replace "unknown".
    if (record.count > best.count) best = record;
  }
  return best;
}

std::optional<int32_t> NPlayerInfoRepo::InApp::FirstInAppLv() {
  std::lock_guard guard(cacheLock);
  if (!cache.firstInAppLv) {
    // Marks the value as read before looking, so a missing level is remembered and the pool is not
    // asked again.
    cache.firstInAppLv.emplace();
    if (Pool().HasKey(kFirstLv)) {
      const nlohmann::json v = Pool().GetOrDefault<nlohmann::json>(kFirstLv, nullptr);
      // A stored null or text leaves the inner optional empty.
      if (v.is_number_integer()) *cache.firstInAppLv = v.get<int32_t>();
    }
  }
  return *cache.firstInAppLv;
}

void NPlayerInfoRepo::InApp::SetFirstInAppLv(int32_t level) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kFirstLv, level);
  cache.firstInAppLv = std::optional<int32_t>(level);
}

std::optional<NDateTime> NPlayerInfoRepo::InApp::FirstInAppDate() {
  std::lock_guard guard(cacheLock);
  if (!cache.firstInAppDate) {
    cache.firstInAppDate.emplace();
    if (Pool().HasKey(kFirstDay)) {
      const nlohmann::json v = Pool().GetOrDefault<nlohmann::json>(kFirstDay, nullptr);
      if (v.is_string()) *cache.firstInAppDate = NDateTime::Parse(v.get<std::string>());
    }
  }
  return *cache.firstInAppDate;
}

void NPlayerInfoRepo::InApp::SetFirstInAppDate(const NDateTime& date) {
  std::lock_guard guard(cacheLock);
  // Rebuilt from the Unix time, so the instant stays the same and only its representation moves to
  // UTC.
  const NDateTime utc = NDateTime::Utc(date.unixMillis);
  Pool().Save(kFirstDay, utc);
  cache.firstInAppDate.reset();  // read back as stored, to the second
}

std::optional<std::string> NPlayerInfoRepo::InApp::FirstInAppDateStr() {
  auto date = FirstInAppDate();
  if (!date) return std::nullopt;
  return date->DateString();
}

const std::string& NPlayerInfoRepo::Ad::CountKey(AdType type) {
  static const std::array<std::string, 5> keys = [] {
    std::array<std::string, 5> k;
    for (size_t i = 0; i < k.size(); ++i) k[i] = "Analytic_SDK_Data_" + std::string(AdTypeName(static_cast<AdType>(i))) + "_Ad_Count";
    return k;
  }();
  const auto i = static_cast<size_t>(type);
  if (i < keys.size()) return keys[i];
  // The returned reference is valid only until the next such call on the same thread, which
  // overwrites the string. References to the five regular keys last for the whole process.
  thread_local std::string other;  // a value outside the enumeration
  other = "Analytic_SDK_Data_" + std::string(AdTypeName(type)) + "_Ad_Count";
  return other;
}

std::optional<double> NPlayerInfoRepo::Ad::AdLtv() {
  std::lock_guard guard(cacheLock);
  if (!cache.adLtv) {
    // An absent value is stored as JSON null, which the next line turns into an empty inner
    // optional.
    const nlohmann::json v = Pool().GetOrSet<nlohmann::json>(kLtv, nullptr);
    cache.adLtv = v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
  }
  return *cache.adLtv;
}

void NPlayerInfoRepo::Ad::SetAdLtv(std::optional<double> ltv) {
  std::lock_guard guard(cacheLock);
  Pool().Save(kLtv, ltv ? nlohmann::json(*ltv) : nlohmann::json(nullptr));
  // Sets the outer optional even when ltv is empty, so a cleared value counts as read.
  cache.adLtv = ltv;
}

int32_t NPlayerInfoRepo::Ad::AdCountOf(AdType type) {
  // Once a count is published, reads take no lock. A type outside the five has no snapshot and
  // goes through the map each time.
  if (const AdCountSnapshot* s = SnapshotOf(type); s && s->loaded.load(std::memory_order_acquire)) {
    return s->value.load(std::memory_order_relaxed);
  }
  const std::string& key = CountKey(type);
  return *AdCounts().Compute(key, [&](bool present, int32_t cached) -> std::optional<int32_t> {
    // If another thread filled the entry while this one waited for the key's lock, its count is
    // reused instead of reading the pool.
    return Publish(type, present ? cached : Pool().GetOrSet<int32_t>(key, 0));
  });
}

void NPlayerInfoRepo::Ad::SetAdCountOf(AdType type, int32_t value) {
  const std::string& key = CountKey(type);
  // The cache key's lock orders the pool store and the cache update together.
  AdCounts().Compute(key, [&](bool, int32_t) -> std::optional<int32_t> {
    Pool().Save(key, value);
    return Publish(type, value);
  });
}

int32_t NPlayerInfoRepo::Ad::IncrementAdCount(AdType type) {
  const std::string& key = CountKey(type);
  return *AdCounts().Compute(key, [&](bool, int32_t) -> std::optional<int32_t> {
    // Counts from the pool's value, not the cached one, and publishes inside the key's lock. With
    // 4 stored, two parallel calls return 5 and 6, and the snapshot ends at 6.
    return Publish(type, *Pool().Compute<int32_t>(key, [](bool, int32_t old) -> std::optional<int32_t> { return old + 1; }));
  });
}

nlohmann::ordered_json NPlayerInfoRepo::SelfDefine::Properties() {
  auto v = Pool().GetOrDefault<nlohmann::ordered_json>(kKey, nlohmann::ordered_json::object());
  return v.is_object() ? v : nlohmann::ordered_json::object();
}

void NPlayerInfoRepo::SelfDefine::AddProperty(const std::string& name, const nlohmann::ordered_json& value) {
  nlohmann::ordered_json one = nlohmann::ordered_json::object();
  one[name] = value;
  AddProperties(one);
}

void NPlayerInfoRepo::SelfDefine::AddProperties(const nlohmann::ordered_json& properties) {
  Pool().Compute<nlohmann::ordered_json>(kKey, [&](bool, nlohmann::ordered_json old) -> std::optional<nlohmann::ordered_json> {
    // Covers an absent key as well, since a default-constructed JSON value is null.
    if (!old.is_object()) old = nlohmann::ordered_json::object();
    // Given names overwrite and others stay: {a:1, b:2} with {b:3, c:4} becomes {a:1, b:3, c:4}.
    // The pool holds the key's lock throughout, so parallel merges are not lost.
    for (auto& [name, value] : properties.items()) old[name] = value;
    return old;
  });
}

void NPlayerInfoRepo::SelfDefine::RemoveProperty(const std::string& name) { RemoveProperties({name}); }

void NPlayerInfoRepo::SelfDefine::RemoveProperties(const std::vector<std::string>& names) {
  Pool().Compute<nlohmann::ordered_json>(kKey, [&](bool, nlohmann::ordered_json old) -> std::optional<nlohmann::ordered_json> {
    if (!old.is_object()) old = nlohmann::ordered_json::object();
    // Erasing an unknown name does nothing. Removing the last one leaves an empty object stored,
    // whereas Clear deletes the key; Properties returns an empty object in both cases.
    for (const auto& name : names) old.erase(name);
    return old;
  });
}

void NPlayerInfoRepo::SelfDefine::Clear() { Pool().Delete(kKey); }

void NPlayerInfoRepo::Reset() {
  {
    std::lock_guard guard(cacheLock);
    // Only memory is cleared; stored values are read again on next use, and SessionId then counts
    // up once more.
    cache = Cache{};
  }
  AdCounts().Clear();
  // Done after the map is cleared: with the flags dropped first, AdCountOf could find the old map
  // entry and publish it again. The old numbers may stay, as they are not read while loaded is
  // false.
  for (auto& s : adCountSnapshots) s.loaded.store(false, std::memory_order_release);
}

}  // namespace norvo
