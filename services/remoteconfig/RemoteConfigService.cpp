// The world's remote-configuration service and the names of its fetch facts.
#include "services/remoteconfig/RemoteConfigService.h"

#include "engine/core/World.h"
#include "engine/settings/GameSettings.h"
#include "services/ServiceSlot.h"
#include "services/remoteconfig/LocalRemoteConfig.h"

namespace services {

std::string_view FetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success: return "success";
    case FetchStatus::Failure: return "failure";
    case FetchStatus::Pending: return "pending";
  }
  // Reached only by a value outside the enum. The switch has no default case, so a compiler that
  // warns about unhandled enumerators can point at a status added without a name.
  return "pending";
}

std::string_view FetchFailureReasonName(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::None: return "none";
    case FetchFailureReason::Error: return "error";
    case FetchFailureReason::Throttled: return "throttled";
  }
  return "none";
}

namespace {

using Slot = ServiceSlot<RemoteConfigService>;

// Built as a shared_ptr because LocalRemoteConfig derives from enable_shared_from_this, which
// needs a shared owner. The address is read here and kept in a const member, so changing the
// setting later does not redirect a service already made.
std::shared_ptr<RemoteConfigService> MakeLocal(engine::World& world) {
  return std::make_shared<LocalRemoteConfig>(world, engine::GameSettings::Global().GetString("remoteConfig.address"));
}

}  // namespace

RemoteConfigService& RemoteConfigOf(engine::World& world) { return world.GetSystem<Slot>().Get(MakeLocal); }

std::shared_ptr<RemoteConfigService> RemoteConfigShared(engine::World& world) {
  return world.GetSystem<Slot>().Shared(MakeLocal);
}

}  // namespace services
