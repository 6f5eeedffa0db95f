// The analytics service as the game sees it: a dependency check at start-up, named events with
// typed parameters, user properties, the user id, consent flags and the standard virtual-currency
// events. The check completes on a thread of the service's own, as a real SDK's does, and never
// inside the call; the caller hands the rest of its work to the main thread itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class GameSettings;
class World;
}

namespace services {

/// The value of an event parameter.
using ParameterValue = std::variant<std::string, int64_t, double>;

/// One event parameter; an event's parameters are an ordered list.
struct Parameter {
  std::string name;
  ParameterValue value;
  bool operator==(const Parameter&) const = default;
};

/// What the dependency check found.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};

/// "available", "unavailableDisabled", "unavailableInvalid", "unavailableMissing",
/// "unavailablePermission", "unavailableUpdating", "unavailableUpdateRequired", "unavailableOther".
std::string_view DependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);
/// From `services.analytics.status` (default "available"); a value that is not one of the names
/// is reported once, naming the setting, and gives Available.
DependencyStatus ReadDependencyStatus(const engine::GameSettings& settings);

/// The consent flags; a flag left empty keeps what was set before.
struct Consent {
  std::optional<bool> adStorage;
  std::optional<bool> analyticsStorage;
};

/// Main thread (the calls are cheap: nothing waits on disk or network).
class AnalyticsService {
 public:
  using CheckDone = std::function<void(DependencyStatus)>;

  virtual ~AnalyticsService() = default;

  /// Checks (and where it can, fixes) what the service needs. `done` runs once, on the service's
  /// thread, after a while.
  virtual void CheckAndFixDependencies(CheckDone done) = 0;
  virtual void LogEvent(std::string_view name, std::vector<Parameter> parameters = {}) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetConsent(const Consent& consent) = 0;
  /// The standard spend event: `value` of `currency` spent on `itemName`.
  virtual void LogSpendVirtualCurrency(std::string_view currency, int64_t value, std::string_view itemName) = 0;
  /// The standard earn event: `value` of `currency` earned from `source`.
  virtual void LogEarnVirtualCurrency(std::string_view currency, int64_t value, std::string_view source) = 0;
};

/// The world's analytics service: the installed one, else the local stand-in (LocalAnalytics,
/// writing analytics.jsonl in the data folder), made on first use.
AnalyticsService& AnalyticsOf(engine::World& world);
std::shared_ptr<AnalyticsService> AnalyticsShared(engine::World& world);

}  // namespace services
