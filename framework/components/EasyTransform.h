// A general-purpose node animator: follow a node, face a node, spin, and ping-pong the scale
// and an alpha group's alpha.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class AlphaGroup;
}

namespace Lumo {

/// Which engine call drives an animator.
enum class UpdateType { UPDATE = 0, FIXED_UPDATE = 1, LATE_UPDATE = 2 };

class EasyTransform : public engine::Component {
 public:
  bool IsManualUpdate = false;
  /// Scale and fade use the framework's scaled time (Ez::TimeMod) rather than the engine's frame time.
  bool IsTimeScale = true;
  UpdateType updateType = UpdateType::UPDATE;
  engine::Handle<engine::Node> FollowTarget;
  engine::Vec3 FollowTargetOffset{0};
  engine::Handle<engine::Node> LookAtTarget;
  /// Degrees per second about x, y and z.
  engine::Vec3 Rotate{0};
  bool RotateRandom = false;
  int RotateDirection = 1;
  bool IsScale = false;
  engine::Vec3 ScaleFrom{1};
  engine::Vec3 ScaleTo{1};
  float ScaleTime = 1;
  float ScaleTimer = 0;
  /// Ping-pong the alpha of the alpha group on the same node (switched off without one).
  bool IsFade = false;
  /// Found on the same node when the animator starts.
  engine::Handle<engine::AlphaGroup> canvasGroup;
  float FadeFrom = 0;
  float FadeTo = 1;
  float FadeTime = 1;
  float FadeTimer = 0;

  /// One step of the animation, whatever IsManualUpdate says.
  void ManualUpdate();

  void OnStart() override;
  void OnFrame() override;
  void OnStep() override;
  void OnAfterFrame() override;

 private:
  void Step(float dt, float plainDt);
  engine::Vec3 euler{0};
  engine::Quat lastSet{1, 0, 0, 0};
  bool eulerKnown = false;
};

}  // namespace Lumo
