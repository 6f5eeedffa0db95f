// Registers the navigation components with the scene-file registry.
#pragma once

namespace engine {

/// NavSurface, NavAgent, NavSeekTarget; safe to call more than once.
void RegisterNavComponents();

}  // namespace engine
