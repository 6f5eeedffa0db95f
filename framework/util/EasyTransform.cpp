// EasyTransform: follow, look at, spin, and ping-pong scale and fade.
#include "framework/util/EasyTransform.h"

#include <algorithm>
#include <random>

#include "engine/core/World.h"
#include "engine/ui/AlphaGroup.h"
#include "framework/util/Ez.h"

namespace Lumo {
namespace {

// Animates a node by following, looking at a target, spinning, and scaling or fading back and
// forth. OnStart prepares the spin and the fade; after that three engine callbacks each offer a
// step, and updateType decides which one is taken, unless IsManualUpdate leaves stepping to
// ManualUpdate. Step applies the effects in a fixed order. The random generator is shared by all
// instances and seeded on first use.
std::mt19937& Random() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void EasyTransform::OnStart() {
  if (Rotate != engine::Vec3(0)) {
    // A random phase so copies do not turn in step.
    int phase = std::uniform_int_distribution<int>(0, 359)(Random());
    // The phase multiplies the turning rate: Rotate (0, 90, 0) with phase 3 adds 270 to the second
    // angle.
    GetNode().SetEulerAngles(GetNode().EulerAngles() + Rotate * static_cast<float>(phase));
    if (RotateRandom) RotateDirection = std::uniform_int_distribution<int>(0, 1)(Random()) == 0 ? -1 : 1;
  }
  if (IsFade) {
    canvasGroup = GetComponent<engine::AlphaGroup>();
    if (canvasGroup.Get() == nullptr) {
      IsFade = false;
    } else {
      // The group's own alpha is the starting point, replacing any value FadeFrom held before.
      FadeFrom = canvasGroup->Alpha();
    }
  }
}

void EasyTransform::OnFrame() {
  if (!IsManualUpdate && updateType == UpdateType::UPDATE) Step(false);
}

void EasyTransform::OnStep() {
  if (!IsManualUpdate && updateType == UpdateType::FIXED_UPDATE) Step(true);
}

void EasyTransform::OnAfterFrame() {
  if (!IsManualUpdate && updateType == UpdateType::LATE_UPDATE) Step(false);
}

void EasyTransform::ManualUpdate() { Step(updateType == UpdateType::FIXED_UPDATE); }

void EasyTransform::Step(bool fixed) {
  const engine::TimeState& time = GetWorld().Time();
  const float dt = fixed ? Ez::FixedTimeMod() : Ez::TimeMod();
  const float engineDt = fixed ? static_cast<float>(time.timeScale > 0 ? time.fixedDeltaTime : 0.0)
                               : static_cast<float>(time.deltaTime);
  // Applies to scale and fade only; the spin below uses `dt` whatever IsTimeScale says.
  const float timed = IsTimeScale ? dt : engineDt;
  engine::Node& node = GetNode();
  if (engine::Node* follow = FollowTarget.Get()) node.SetPosition(follow->Position() + FollowTargetOffset);
  // Comes after the follow step so that the node aims from its new position; the spin is then
  // added to the resulting angles.
  if (engine::Node* look = LookAtTarget.Get()) node.LookAt(look->Position());
  if (Rotate != engine::Vec3(0)) {
    node.SetEulerAngles(node.EulerAngles() + Rotate * dt * static_cast<float>(RotateDirection));
  }
  if (IsScale) {
    ScaleTimer += timed;
    // With ScaleTime 2 and 0.5 s elapsed, t is 0.25, so a scale going from 1 to 3 stands at 1.5. A
    // time of zero or less jumps straight to the end.
    float t = ScaleTime > 0 ? std::clamp(ScaleTimer / ScaleTime, 0.0f, 1.0f) : 1.0f;
    node.SetLocalScale(ScaleFrom + (ScaleTo - ScaleFrom) * t);
    if (t >= 1) {
      // Swapping the ends makes the next run go back the other way; time beyond the end is
      // dropped, not carried over.
      std::swap(ScaleFrom, ScaleTo);
      ScaleTimer = 0;
    }
  }
  if (IsFade) {
    engine::AlphaGroup* group = canvasGroup.Get();
    if (group == nullptr) return;
    FadeTimer += timed;
    float t = FadeTime > 0 ? std::clamp(FadeTimer / FadeTime, 0.0f, 1.0f) : 1.0f;
    group->SetAlpha(FadeFrom + (FadeTo - FadeFrom) * t);
    if (t >= 1) {
      std::swap(FadeFrom, FadeTo);
      FadeTimer = 0;
    }
  }
}

}  // namespace Lumo
