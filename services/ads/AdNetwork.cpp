// The world's ad network: here always the local stand-in.
#include "services/ads/AdNetwork.h"

#include "engine/core/World.h"
#include "services/ads/LocalAdNetwork.h"

namespace services {

std::string_view AdFormatName(AdFormat format) {
  return format == AdFormat::Rewarded ? "rewarded" : "interstitial";
}

AdNetwork& AdNetworkOf(engine::World& world) { return world.GetSystem<LocalAdNetwork>(); }

}  // namespace services
