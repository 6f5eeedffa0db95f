// Config: running totals of gold, gems and hints earned and spent, each addition stored and
// reported as the analytics service's standard virtual-currency event.
#include <algorithm>
#include <limits>

#include "engine/settings/StoredSettings.h"
#include "services/analytics/AnalyticsService.h"
#include "tracking/Config.h"
#include "tracking/TrackingManager.h"

namespace Lumo {
namespace {

// Keeps lifetime totals per currency in the preference store and mirrors each change to the
// analytics service. The public Config methods pick a store key and a currency name and pass them
// to Spent or Earned. Both call AddTotal first and then send the event if the service is up. The
// total is therefore saved even when its event is dropped, so the stored totals can exceed what
// analytics has received.
void AddTotal(const char* key, int32_t amount) {
  auto& prefs = Config::Prefs();
  // The sum is formed in 64 bits because the stored total is 32-bit: 2,147,483,000 plus 1,000
  // would overflow, but here it is clamped to 2,147,483,647 and stays there.
  const int64_t total = int64_t{prefs.GetInt(key, 0)} + amount;
  prefs.SetInt(key, static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max())));
  prefs.Save();
}

/// The analytics service once it is up, else null (events before that are dropped).
services::AnalyticsService* Analytics() {
  // Asked afresh for each event, so events start to flow as soon as the tracker sets its flag,
  // without any registration here.
  TrackingManager& tracker = TrackingManager::instance();
  return tracker.analyticsInitialized ? tracker.Analytics() : nullptr;
}

void Spent(const char* key, const char* currency, int32_t amount, const std::string& item) {
  AddTotal(key, amount);
  if (auto* analytics = Analytics()) analytics->LogSpendVirtualCurrency(currency, amount, item);
}

void Earned(const char* key, const char* currency, int32_t amount, const std::string& source) {
  AddTotal(key, amount);
  if (auto* analytics = Analytics()) analytics->LogEarnVirtualCurrency(currency, amount, source);
}

}  // namespace

void Config::AddGoldSpent(int32_t amount, const std::string& where) { Spent("gold_spent", "gold", amount, where); }
void Config::AddGoldEarn(int32_t amount, const std::string& where) { Earned("gold_earn", "gold", amount, where); }
void Config::AddGemSpent(int32_t amount, const std::string& where) { Spent("gem_spent", "gem", amount, where); }
void Config::AddGemEarn(int32_t amount, const std::string& where) { Earned("gem_earn", "gem", amount, where); }
void Config::AddHintEarn(int32_t amount, const std::string& where) { Earned("hint_earn", "hint", amount, where); }

// Sends two events for one hint: use_hint with the level as a number and as text, then the
// standard spend event with the same text as its item. For level 12 the texts are "12" and
// "level_12".
void Config::AddHintSpent(int32_t amount, int32_t level) {
  const std::string levelStr = "level_" + std::to_string(level);
  if (auto* analytics = Analytics()) {
    analytics->LogEvent("use_hint", {{"level", std::to_string(level)}, {"level_str", levelStr}});
  }
  Spent("hint_spent", "hint", amount, levelStr);
}

// Takes the raw store key, such as "gold_spent" or "hint_earn"; a key with no stored value gives
// 0.
int32_t Config::GetTotal(const std::string& key) { return Prefs().GetInt(key, 0); }

}  // namespace Lumo
