// The older one-call-per-kind logging interface: each call builds the matching log (no current
// level, no ad lifetime value) and sends it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "norvo/util/Decimal.h"
#include "norvo/analytics/FlowType.h"
#include "norvo/analytics/LevelStatus.h"
#include "norvo/analytics/detail/Core.h"

namespace norvo {

// Declares one call per kind of log, first as an abstract interface and then as the process-wide
// facade that implements it. The facade adds forms that take whole seconds and forms that first
// raise the highest passed level. Those extra forms are not virtual and cannot be called through
// an ILog reference. The argument types and their number decide which form a call gets.
class ILog {
 public:
  virtual ~ILog() = default;
  virtual void ActionLog(const std::string& actionName) = 0;
  virtual void AdsLog(AdType type, const std::string& adWhere) = 0;
  // The strings here cannot be null, although NAdLog accepts missing details. NAdLog checks adRev:
  // a negative value is reported and replaced by 0.
  virtual void AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision, const std::string& adCountry,
                      double adRev, const std::string& adNetwork, const std::string& adMediation) = 0;
  // priority is the step's place in the funnel: each device is expected to go through 0, 1, 2 in
  // order, once each.
  virtual void FunnelLog(const std::string& funnelName, const std::string& action, int32_t priority) = 0;
  virtual void InAppLog(const std::string& productId, const std::string& currencyCode, const Decimal& localPrice,
                        const std::string& transactionId, const std::string& purchaseToken, const std::string& where) = 0;
  // Coarser chrono durations convert by themselves, so std::chrono::seconds(90) arrives as 90000
  // ms. wave is nullopt when there is none to log.
  virtual void LevelLog(int32_t level, std::chrono::milliseconds duration, std::optional<int32_t> wave,
                        const std::string& difficulty, LevelStatus status) = 0;
  virtual void PropertyLog(const std::string& name, const std::string& value, int32_t priority) = 0;
  // flowType tells whether the amount was gained (Source) or spent (Sink).
  virtual void ResourceLog(FlowType flowType, const std::string& itemType, const std::string& itemId,
                           const std::string& currency, int64_t amount) = 0;
  virtual void SessionLog(std::chrono::milliseconds sessionTime, const std::string& gameMode) = 0;
};

class DWHLog : public ILog {
 public:
  /// The process-wide facade. Any thread.
  static DWHLog& Log();

  void ActionLog(const std::string& actionName) override;
  void AdsLog(AdType type, const std::string& adWhere) override;
  void AdsLog(AdType type, const std::string& adWhere, const std::string& adPrecision, const std::string& adCountry,
              double adRev, const std::string& adNetwork, const std::string& adMediation) override;
  void FunnelLog(const std::string& funnelName, const std::string& action, int32_t priority) override;
  void InAppLog(const std::string& productId, const std::string& currencyCode, const Decimal& localPrice,
                const std::string& transactionId, const std::string& purchaseToken, const std::string& where) override;
  // A bare integer does not convert to milliseconds, so passing 90 selects the overload below and
  // means 90 seconds.
  void LevelLog(int32_t level, std::chrono::milliseconds duration, std::optional<int32_t> wave,
                const std::string& difficulty, LevelStatus status) override;
  /// An int32 duration is whole seconds.
  void LevelLog(int32_t level, int32_t durationSeconds, std::optional<int32_t> wave, const std::string& difficulty,
                LevelStatus status);
  void PropertyLog(const std::string& name, const std::string& value, int32_t priority) override;
  void ResourceLog(FlowType flowType, const std::string& itemType, const std::string& itemId, const std::string& currency,
                   int64_t amount) override;
  void SessionLog(std::chrono::milliseconds sessionTime, const std::string& gameMode) override;
  /// An int32 session time is whole seconds.
  void SessionLog(int32_t sessionSeconds, const std::string& gameMode);

  // The same calls after first raising the highest passed level to `maxPassedLevel`.
  void AdsLog(int32_t maxPassedLevel, AdType type, const std::string& adWhere);
  // The level has to be raised before the log is built, because the common fields copy the highest
  // passed level during construction.
  void AdsLog(int32_t maxPassedLevel, AdType type, const std::string& adWhere, const std::string& adPrecision,
              const std::string& adCountry, double adRev, const std::string& adNetwork, const std::string& adMediation);
  void FunnelLog(int32_t maxPassedLevel, const std::string& funnelName, const std::string& action, int32_t priority);
  void InAppLog(int32_t maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                const Decimal& localPrice, const std::string& transactionId, const std::string& purchaseToken,
                const std::string& where);
  // The two leading integers are easily swapped: LevelLog(12, 3, ...) raises the highest passed
  // level to 12 and logs an attempt at level 3. The duration must be a chrono value here, as this
  // form has no whole-seconds variant.
  void LevelLog(int32_t maxPassedLevel, int32_t level, std::chrono::milliseconds duration, std::optional<int32_t> wave,
                const std::string& difficulty, LevelStatus status);
  void PropertyLog(int32_t maxPassedLevel, const std::string& name, const std::string& value, int32_t priority);
  void ResourceLog(int32_t maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                   const std::string& currency, int64_t amount);
  // The session time cannot be left out: SessionLog(12, gameMode) selects the two-argument form
  // and logs a session of 12 seconds, leaving the passed level alone.
  void SessionLog(int32_t maxPassedLevel, std::chrono::milliseconds sessionTime, const std::string& gameMode);
};

/// Other names of the same facade.
struct DwhLogCache {
  // Returns the very object DWHLog::Log gives, so the names can be mixed freely.
  static DWHLog& Instance() { return DWHLog::Log(); }
};
struct DwhSimplifyLog {
  static DWHLog& Instance() { return DWHLog::Log(); }
};

}  // namespace norvo
