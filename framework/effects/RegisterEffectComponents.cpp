// The effect components' scene fields.
#include "framework/effects/RegisterEffectComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/effects/CameraResize.h"
#include "framework/effects/DoSomething.h"
#include "framework/effects/EasyAnimation.h"
#include "framework/effects/FxLight.h"
#include "framework/effects/FxParticle.h"
#include "framework/effects/UpdateRootBone.h"

namespace Lumo {

// Publishes the effect components to the global component registry under string names, so that
// they can be created and filled in by name. A Register call pairs a name with a type, and the
// chained Field calls bind further names to member pointers. A component registered without Field
// calls, such as DoSomething, has no member that can be set this way.
void RegisterEffectComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  // FxLight stands for the whole set: it is registered first, so finding it means an earlier call
  // already went through. New components belong below this check.
  if (registry.Find("FxLight") != nullptr) return;
  // value, IsInit and timer are left out because they are runtime state and start from their
  // in-class defaults.
  registry.Register<FxLight>("FxLight")
      .Field("autoHide", &FxLight::autoHide)
      .Field("time", &FxLight::time)
      .Field("nLight", &FxLight::nLight);
  registry.Register<FxParticle>("FxParticle")
      .Field("ID", &FxParticle::ID)
      .Field("fx", &FxParticle::fx)
      .Field("fxLight", &FxParticle::fxLight);
  registry.Register<EasyAnimation>("EasyAnimation").Field("clip", &EasyAnimation::clip).Field("mixTime", &EasyAnimation::mixTime);
  registry.Register<CameraResize>("CameraResize")
      .Field("cam", &CameraResize::cam)
      .Field("minSize", &CameraResize::minSize)
      .Field("Orthographic", &CameraResize::Orthographic);
  registry.Register<CameraResizePixel>("CameraResizePixel");
  registry.Register<UpdateRootBone>("UpdateRootBone")
      .Field("RootBone", &UpdateRootBone::RootBone)
      .Field("arrBones", &UpdateRootBone::arrBones)
      .Field("skinnedMeshRenderer", &UpdateRootBone::skinnedMeshRenderer);
  registry.Register<UpdateRootBone2>("UpdateRootBone2")
      .Field("RootBone", &UpdateRootBone2::RootBone)
      .Field("arrBones", &UpdateRootBone2::arrBones)
      .Field("skinnedMeshRenderer", &UpdateRootBone2::skinnedMeshRenderer);
  registry.Register<DoSomething>("DoSomething");
}

}  // namespace Lumo
