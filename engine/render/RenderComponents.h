// Registers the render components (MeshRenderer, Material, Light, Camera, LineRenderer,
// ParticleRenderer, TextLabel, SkinnedMeshRenderer, SceneLighting) for scene files.
#pragma once

namespace engine {

/// Safe to call more than once.
void RegisterRenderComponents();

}  // namespace engine
