// The world's analytics and attribution services and the dependency status names.
#include "services/analytics/AnalyticsService.h"

#include <array>
#include <utility>

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "services/ServiceSlot.h"
#include "services/analytics/AttributionService.h"
#include "services/analytics/LocalAnalytics.h"

namespace services {

namespace {

// Translates dependency statuses to their setting names and back, and gives each world its
// analytics and attribution services. One table serves both lookups and the list of values the
// setting accepts, so the three cannot disagree on spelling. The service accessors ask the world
// for a slot per service type and pass it a function that makes the local service when none is
// installed.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kNames{{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::UnavailableDisabled, "unavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "unavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "unavailableMissing"},
    {DependencyStatus::UnavailablePermission, "unavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "unavailableUpdating"},
    {DependencyStatus::UnavailableUpdateRequired, "unavailableUpdateRequired"},
    {DependencyStatus::UnavailableOther, "unavailableOther"},
}};

// Built entry by entry from kNames: a new status needs a row there, an entry here and both sizes
// raised. A size raised without its entry would leave an empty name among the choices.
constexpr std::array<std::string_view, 8> kChoices{kNames[0].second, kNames[1].second, kNames[2].second,
                                                   kNames[3].second, kNames[4].second, kNames[5].second,
                                                   kNames[6].second, kNames[7].second};

using AnalyticsSlot = ServiceSlot<AnalyticsService>;
using AttributionSlot = ServiceSlot<AttributionService>;

std::shared_ptr<AnalyticsService> MakeLocalAnalytics(engine::World&) {
  return LocalAnalytics::FromSettings(engine::GameSettings::Global());
}

std::shared_ptr<AttributionService> MakeLocalAttribution(engine::World&) { return LocalAttribution::FromSettings(); }

}  // namespace

// A value outside the table reads as "unavailableOther", so turning that name back gives
// UnavailableOther, not the original value.
std::string_view DependencyStatusName(DependencyStatus status) {
  for (const auto& [s, name] : kNames) {
    if (s == status) return name;
  }
  return "unavailableOther";
}

// The match is exact, case included: "available" is found, "Available" gives nullopt.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name) {
  for (const auto& [s, n] : kNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

DependencyStatus ReadDependencyStatus(const engine::GameSettings& settings) {
  const std::string name = settings.GetChoice({"services.analytics.status", "available", kChoices});
  // The fallback gives a definite status even for a name the table lacks.
  return DependencyStatusFromName(name).value_or(DependencyStatus::Available);
}

AnalyticsService& AnalyticsOf(engine::World& world) { return world.GetSystem<AnalyticsSlot>().Get(MakeLocalAnalytics); }

// Passes the same maker as AnalyticsOf, so either may be called first. The shared pointer lets a
// holder keep the service alive beyond the call.
std::shared_ptr<AnalyticsService> AnalyticsShared(engine::World& world) {
  return world.GetSystem<AnalyticsSlot>().Shared(MakeLocalAnalytics);
}

AttributionService& AttributionOf(engine::World& world) {
  return world.GetSystem<AttributionSlot>().Get(MakeLocalAttribution);
}

std::shared_ptr<AttributionService> AttributionShared(engine::World& world) {
  return world.GetSystem<AttributionSlot>().Shared(MakeLocalAttribution);
}

}  // namespace services
