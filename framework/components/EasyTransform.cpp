// EasyTransform: one step per frame, physics step or late frame, as its update type says.
#include "framework/components/EasyTransform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/AlphaGroup.h"
#include "framework/util/Ez.h"

namespace Lumo {

void EasyTransform::OnStart() {
  if (Rotate != engine::Vec3(0)) {
    // A random phase, so copies of one spinner do not turn in step.
    GetNode().SetEulerAngles(GetNode().EulerAngles() + Rotate * static_cast<float>(Ez::Random(0, 360)));
    if (RotateRandom) RotateDirection = Ez::Random(0, 2) == 0 ? 1 : -1;
  }
  if (IsFade) {
    canvasGroup = GetComponent<engine::AlphaGroup>();
    if (canvasGroup.Get() == nullptr) {
      IsFade = false;
    } else {
      FadeFrom = canvasGroup->Alpha();
    }
  }
}

void EasyTransform::OnFrame() {
  if (!IsManualUpdate && updateType == UpdateType::UPDATE) ManualUpdate();
}

void EasyTransform::OnStep() {
  if (!IsManualUpdate && updateType == UpdateType::FIXED_UPDATE) ManualUpdate();
}

void EasyTransform::OnAfterFrame() {
  if (!IsManualUpdate && updateType == UpdateType::LATE_UPDATE) ManualUpdate();
}

void EasyTransform::ManualUpdate() {
  const engine::TimeState& time = GetWorld().Time();
  if (updateType == UpdateType::FIXED_UPDATE) {
    Step(Ez::FixedTimeMod(), static_cast<float>(time.timeScale > 0 ? time.fixedDeltaTime : 0.0));
  } else {
    Step(Ez::TimeMod(), static_cast<float>(time.deltaTime));
  }
}

void EasyTransform::Step(float dt, float plainDt) {
  engine::Node& node = GetNode();
  if (engine::Node* target = FollowTarget.Get()) node.SetPosition(target->Position() + FollowTargetOffset);
  if (engine::Node* target = LookAtTarget.Get()) {
    const engine::Vec3 to = target->Position() - node.Position();
    if (glm::length(to) > 1e-6f) {
      const engine::Vec3 dir = glm::normalize(to);
      const engine::Vec3 up = std::fabs(glm::dot(dir, engine::kUp)) > 0.999f ? engine::kForward : engine::kUp;
      node.SetRotation(glm::quatLookAtLH(dir, up));
    }
  }
  if (Rotate != engine::Vec3(0)) {
    // Angles are kept here and written whole, so turning past 360 or about several axes does
    // not go through a lossy read-back; a rotation set by someone else is taken over.
    if (!eulerKnown || node.Rotation() != lastSet) euler = node.EulerAngles();
    euler += Rotate * dt * static_cast<float>(RotateDirection);
    node.SetEulerAngles(euler);
    lastSet = node.Rotation();
    eulerKnown = true;
  }
  if (IsScale) {
    ScaleTimer += IsTimeScale ? dt : plainDt;
    const float t = ScaleTime > 0 ? std::clamp(ScaleTimer / ScaleTime, 0.0f, 1.0f) : 1.0f;
    node.SetLocalScale(ScaleFrom + (ScaleTo - ScaleFrom) * t);
    if (t >= 1.0f) {
      std::swap(ScaleFrom, ScaleTo);
      ScaleTimer = 0;
    }
  }
  if (IsFade) {
    engine::AlphaGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    FadeTimer += IsTimeScale ? dt : plainDt;
    const float t = FadeTime > 0 ? std::clamp(FadeTimer / FadeTime, 0.0f, 1.0f) : 1.0f;
    group->SetAlpha(FadeFrom + (FadeTo - FadeFrom) * t);
    if (t >= 1.0f) {
      std::swap(FadeFrom, FadeTo);
      FadeTimer = 0;
    }
  }
}

}  // namespace Lumo
