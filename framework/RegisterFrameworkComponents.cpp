// The framework's components and their scene fields, in one place.
#include "framework/RegisterFrameworkComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/core/CoreGame.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/util/EasyTransform.h"

namespace Lumo {

void RegisterFrameworkComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("CoreGame") != nullptr) return;
  registry.Register<CoreGame>("CoreGame")
      .Field("initSDK", &CoreGame::initSDK)
      .Field("dev", &CoreGame::dev)
      .Field("local", &CoreGame::local);
  registry.Register<MainThreadDispatcher>("MainThreadDispatcher");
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
}

}  // namespace Lumo
