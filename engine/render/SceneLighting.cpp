// Applying a scene's look to the renderer.
#include "engine/render/SceneLighting.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void SceneLighting::OnActivate() {
  RenderSettings& s = GetWorld().GetSystem<Renderer>().Settings();
  s.ambient = ambient;
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogStart = fogStart;
  s.fogEnd = fogEnd;
}

}  // namespace engine
