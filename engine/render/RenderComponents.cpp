// Registration of the render components for scene files.
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/fx/FxComponents.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"

namespace engine {

// Describes the render components to the global registry so that scene files can name them and
// their fields. Each Register call starts one component type, and the chained Field calls tie a
// name in the file to a member. Checks return an empty string for a good value and a message for a
// bad one. MeshRenderer doubles as the marker that the work is done, so a repeat call returns
// early. The strings are what scene files use: renaming a member leaves files valid, changing its
// string does not.
void RegisterRenderComponents() {
  auto& r = ComponentRegistry::Global();
  if (r.Find("MeshRenderer") != nullptr) return;
  // Lights and particle systems are simulation state the renderer draws; they register there.
  RegisterFxComponents();
  r.Register<MeshRenderer>("MeshRenderer").Field("mesh", &MeshRenderer::mesh).Field("castShadows", &MeshRenderer::castShadows);
  r.Register<Material>("Material")
      .Field("color", &Material::color)
      .Field("emissive", &Material::emissive)
      .Field("texture", &Material::texture)
      .Field("textureOffset", &Material::textureOffset)
      .Field("textureScale", &Material::textureScale)
      .Field("unlit", &Material::unlit)
      .Field("transparent", &Material::transparent)
      .Field("floats", &Material::floats)
      .Field("ints", &Material::ints);
  // A textureWidth or textureHeight below 1 is accepted here and raised to 1 when FrameDrawer
  // makes the target.
  r.Register<Camera>("Camera")
      .Field("projection", &Camera::projection)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("aspect", &Camera::aspect)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("depth", &Camera::depth)
      .Field("clear", &Camera::clear)
      .Field("background", &Camera::background)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("renderToTexture", &Camera::renderToTexture)
      .Field("textureWidth", &Camera::textureWidth)
      .Field("textureHeight", &Camera::textureHeight);
  r.Register<LineRenderer>("LineRenderer")
      .Field("points", &LineRenderer::points)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color);
  r.Register<ParticleRenderer>("ParticleRenderer")
      .Field("texture", &ParticleRenderer::texture)
      .Field("additive", &ParticleRenderer::additive)
      .Field("tint", &ParticleRenderer::tint);
  r.Register<TextLabel>("TextLabel")
      .Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("size", &TextLabel::size)
      .Field("billboard", &TextLabel::billboard);
  // The loaded mesh and its name are private run-time state and are not registered.
  r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("mesh", &SkinnedMeshRenderer::mesh)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("boneSize", &SkinnedMeshRenderer::boneSize)
      .Field("castShadows", &SkinnedMeshRenderer::castShadows);
  // These values reach the renderer when the component activates and copies them into the
  // renderer's settings.
  r.Register<SceneLighting>("SceneLighting")
      .Field("ambient", &SceneLighting::ambient)
      .Field("fog", &SceneLighting::fog)
      .Field("fogColor", &SceneLighting::fogColor)
      .Field("fogStart", &SceneLighting::fogStart)
      .Field("fogEnd", &SceneLighting::fogEnd);
  // A zero extent would leave a flat box and a negative one a box that holds no point, so size
  // must be above 0 on all three axes. The fogEnd rule needs two fields, so it checks the whole
  // component, and it applies with fog off too.
  r.Register<LightingVolume>("LightingVolume")
      .Field("size", &LightingVolume::size,
             [](const Vec3& v) { return v.x > 0 && v.y > 0 && v.z > 0 ? std::string() : std::string("must be above 0 on every axis"); })
      .Field("ambient", &LightingVolume::ambient)
      .Field("fog", &LightingVolume::fog)
      .Field("fogColor", &LightingVolume::fogColor)
      .Field("fogStart", &LightingVolume::fogStart, NotNegative())
      .Field("fogEnd", &LightingVolume::fogEnd)
      .Check("fogEnd", [](const LightingVolume& v) {
        // Equal values fail as well: 20 and 80 pass, 20 and 20 do not.
        return v.fogEnd > v.fogStart ? std::string() : std::string("must be beyond fogStart");
      });
}

}  // namespace engine
