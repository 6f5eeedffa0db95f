// Registration of the navigation components.
#include "engine/nav/NavComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavSeekTarget.h"
#include "engine/nav/NavSurface.h"

namespace engine {

// Binds scene field names to members of the four navigation component types in the global
// registry. The strings are the names the registry knows, so renaming one affects the data that
// uses it, while renaming a member does not.
void RegisterNavComponents() {
  auto& registry = ComponentRegistry::Global();
  // NavAgent stands for the whole group: once it is registered, later calls do nothing. A type
  // added to this function needs no check of its own.
  if (registry.Find("NavAgent") != nullptr) return;
  registry.Register<NavSurface>("NavSurface")
      .Field("size", &NavSurface::size)
      .Field("center", &NavSurface::center)
      .Field("walkable", &NavSurface::walkable)
      .Field("area", &NavSurface::area);
  registry.Register<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed)
      .Field("angularSpeed", &NavAgent::angularSpeed)
      .Field("acceleration", &NavAgent::acceleration)
      .Field("stoppingDistance", &NavAgent::stoppingDistance)
      .Field("radius", &NavAgent::radius)
      .Field("height", &NavAgent::height)
      .Field("areaMask", &NavAgent::areaMask)
      .Field("updateRotation", &NavAgent::updateRotation);
  // The fields are inherited from NavBakeSettings, hence the base class in the member pointers.
  // The region, edge and detail settings are not registered here.
  registry.Register<NavMeshSettings>("NavMeshSettings")
      .Field("cellSize", &NavBakeSettings::cellSize)
      .Field("cellHeight", &NavBakeSettings::cellHeight)
      .Field("agentHeight", &NavBakeSettings::agentHeight)
      .Field("agentRadius", &NavBakeSettings::agentRadius)
      .Field("agentMaxClimb", &NavBakeSettings::agentMaxClimb)
      .Field("agentMaxSlope", &NavBakeSettings::agentMaxSlope);
  registry.Register<NavSeekTarget>("NavSeekTarget")
      .Field("target", &NavSeekTarget::target)
      .Field("repathDistance", &NavSeekTarget::repathDistance);
}

}  // namespace engine
