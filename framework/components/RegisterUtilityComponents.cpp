// The utility components and their scene fields.
#include "framework/components/RegisterUtilityComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/components/EasyTransform.h"
#include "framework/components/IdComponent.h"
#include "framework/components/ProgressShow.h"
#include "framework/components/SmoothFollower.h"

namespace Lumo {

// Fills the global registry with the utility components, tying each scene name to a C++ type and
// each field key to a member pointer. The keys are independent of the member names, so renaming a
// member need not disturb saved scenes, while changing a key would.
void RegisterUtilityComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  // The first name registered marks the whole group as done, so repeated calls change nothing.
  if (registry.Find("IdComponent") != nullptr) return;
  registry.Register<IdComponent>("IdComponent").Field("ID", &IdComponent::ID);
  registry.Register<Fx>("Fx").Field("ID", &Fx::ID);
  // The handle canvasGroup is left out because OnStart looks it up on the node. When fading with a
  // group present, OnStart also replaces FadeFrom with the group's current alpha, so the scene's
  // value does not last.
  registry.Register<EasyTransform>("EasyTransform")
      .Field("IsManualUpdate", &EasyTransform::IsManualUpdate)
      .Field("IsTimeScale", &EasyTransform::IsTimeScale)
      .Field("UpdateType", &EasyTransform::updateType)
      .Field("FollowTarget", &EasyTransform::FollowTarget)
      .Field("FollowTargetOffset", &EasyTransform::FollowTargetOffset)
      .Field("LookAtTarget", &EasyTransform::LookAtTarget)
      .Field("Rotate", &EasyTransform::Rotate)
      .Field("RotateRandom", &EasyTransform::RotateRandom)
      .Field("RotateDirection", &EasyTransform::RotateDirection)
      .Field("IsScale", &EasyTransform::IsScale)
      .Field("ScaleFrom", &EasyTransform::ScaleFrom)
      .Field("ScaleTo", &EasyTransform::ScaleTo)
      .Field("ScaleTime", &EasyTransform::ScaleTime)
      .Field("ScaleTimer", &EasyTransform::ScaleTimer)
      .Field("IsFade", &EasyTransform::IsFade)
      .Field("FadeFrom", &EasyTransform::FadeFrom)
      .Field("FadeTo", &EasyTransform::FadeTo)
      .Field("FadeTime", &EasyTransform::FadeTime)
      .Field("FadeTimer", &EasyTransform::FadeTimer);
  registry.Register<SmoothFollower>("SmoothFollower")
      .Field("target", &SmoothFollower::target)
      .Field("X", &SmoothFollower::X)
      .Field("Y", &SmoothFollower::Y)
      .Field("Z", &SmoothFollower::Z)
      .Field("accel", &SmoothFollower::accel)
      .Field("speed", &SmoothFollower::speed);
  // A scene's value is shown as it stands, since no steps run until SetTarget is called; steps
  // must be above zero by then, or its assertion fails.
  registry.Register<ProgressShow>("ProgressShow").Field("steps", &ProgressShow::steps).Field("value", &ProgressShow::value);
  registry.Register<UpdateLayerOrder2D>("UpdateLayerOrder2D");
  registry.Register<LayerOrder2D>("LayerOrder2D").Field("Update", &LayerOrder2D::Update).Field("Z", &LayerOrder2D::Z);
  registry.Register<SnapToScene>("SnapToScene").Field("d", &SnapToScene::d).Field("update", &SnapToScene::update);
}

}  // namespace Lumo
