// The one-call-per-kind logging facade.
#include "norvo/analytics/DWHLog.h"

#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NFunnelLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NPropertyLog.h"
#include "norvo/analytics/NResourceLog.h"
#include "norvo/analytics/NSessionLog.h"

namespace norvo {

// Turns a facade call into a temporary log object that is built from the arguments and sent in the
// same statement; ActionLog alone has an empty body. The overloads that start with maxPassedLevel
// store that level in NPlayerInfoRepo and then call the overload without it, so log objects are
// built only in the shorter overloads. The overloads taking whole seconds likewise convert and
// pass on. The facade object is created on the first Log() call, and C++ runs that initialization
// once even when threads race for it.
DWHLog& DWHLog::Log() {
  static DWHLog log;
  return log;
}

void DWHLog::ActionLog(const std::string&) {}

// Building the NAdLog already advances the ad counters, before Send runs. Current level and ad
// lifetime value keep their nullopt defaults.
void DWHLog::AdsLog(AdType type, const std::string& adWhere) { NAdLog(type, adWhere).Send(); }

void DWHLog::AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision, const std::string& adCountry,
                    double adRev, const std::string& adNetwork, const std::string& adMediation) {
  // The strings turn into engaged optionals here, so an empty adNetwork is passed as a present
  // empty string, not as nullopt.
  NAdLog(type, adWhere, adPrecision, adCountry, adRev, adNetwork, adMediation).Send();
}

void DWHLog::FunnelLog(const std::string& funnelName, const std::string& action, int32_t priority) {
  // Uses NFunnelLog, not NFilteredFunnelLog: a repeated or out-of-order step is reported as an
  // error but still sent.
  NFunnelLog(funnelName, action, priority).Send();
}

void DWHLog::InAppLog(const std::string& productId, const std::string& currencyCode, const Decimal& localPrice,
                      const std::string& transactionId, const std::string& purchaseToken, const std::string& where) {
  // The log takes the price before the currency and where before the transaction strings. Two
  // exchanged strings would still compile, so compare positions when either signature changes.
  NInAppLog(productId, localPrice, currencyCode, where, transactionId, purchaseToken, std::nullopt, std::nullopt).Send();
}

void DWHLog::LevelLog(int32_t level, std::chrono::milliseconds duration, std::optional<int32_t> wave,
                      const std::string& difficulty, LevelStatus status) {
  NLevelLog(level, difficulty, status, duration, wave).Send();
}

void DWHLog::LevelLog(int32_t level, int32_t durationSeconds, std::optional<int32_t> wave, const std::string& difficulty,
                      LevelStatus status) {
  // std::chrono::seconds converts implicitly to milliseconds, so this picks the virtual overload
  // instead of calling itself: 90 arrives as 90000 ms.
  LevelLog(level, std::chrono::seconds(durationSeconds), wave, difficulty, status);
}

void DWHLog::PropertyLog(const std::string& name, const std::string& value, int32_t priority) {
  NPropertyLog(name, value, priority).Send();
}

void DWHLog::ResourceLog(FlowType flowType, const std::string& itemType, const std::string& itemId,
                         const std::string& currency, int64_t amount) {
  // itemId and currency change places here because the log expects currency first. Both are
  // strings, so the compiler would not notice a mix-up.
  NResourceLog(flowType, itemType, currency, itemId, amount).Send();
}

void DWHLog::SessionLog(std::chrono::milliseconds sessionTime, const std::string& gameMode) {
  NSessionLog(gameMode, sessionTime).Send();
}

void DWHLog::SessionLog(int32_t sessionSeconds, const std::string& gameMode) {
  SessionLog(std::chrono::seconds(sessionSeconds), gameMode);
}

void DWHLog::AdsLog(int32_t maxPassedLevel, AdType type, const std::string& adWhere) {
  // The level is stored first so that anything the log reads from NPlayerInfoRepo while being
  // built already sees it.
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  AdsLog(type, adWhere);
}

void DWHLog::AdsLog(int32_t maxPassedLevel, AdType type, const std::string& adWhere, const std::string& adPrecision,
                    const std::string& adCountry, double adRev, const std::string& adNetwork,
                    const std::string& adMediation) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  AdsLog(type, adWhere, adPrecision, adCountry, adRev, adNetwork, adMediation);
}

void DWHLog::FunnelLog(int32_t maxPassedLevel, const std::string& funnelName, const std::string& action, int32_t priority) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  FunnelLog(funnelName, action, priority);
}

void DWHLog::InAppLog(int32_t maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                      const Decimal& localPrice, const std::string& transactionId, const std::string& purchaseToken,
                      const std::string& where) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  InAppLog(productId, currencyCode, localPrice, transactionId, purchaseToken, where);
}

void DWHLog::LevelLog(int32_t maxPassedLevel, int32_t level, std::chrono::milliseconds duration,
                      std::optional<int32_t> wave, const std::string& difficulty, LevelStatus status) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  LevelLog(level, duration, wave, difficulty, status);
}

void DWHLog::PropertyLog(int32_t maxPassedLevel, const std::string& name, const std::string& value, int32_t priority) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  PropertyLog(name, value, priority);
}

void DWHLog::ResourceLog(int32_t maxPassedLevel, FlowType flowType, const std::string& itemType,
                         const std::string& itemId, const std::string& currency, int64_t amount) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  ResourceLog(flowType, itemType, itemId, currency, amount);
}

void DWHLog::SessionLog(int32_t maxPassedLevel, std::chrono::milliseconds sessionTime, const std::string& gameMode) {
  NPlayerInfoRepo::SetMaxPassedLevel(maxPassedLevel);
  // The virtual milliseconds overload does the sending, so overriding it in a derived class also
  // affects this form.
  SessionLog(sessionTime, gameMode);
}

}  // namespace norvo
