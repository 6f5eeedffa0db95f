// Advances every active animator each frame, on game time or, per animator, real time.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Animator;
class World;

class AnimatorSystem : public System {
 public:
  explicit AnimatorSystem(World&) {}
  int Order() const override { return 50; }
  void OnFrame(World& world) override;

  // Called by Animator as it becomes active or stops being so.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  size_t Count() const { return animators.size(); }

 private:
  std::vector<Animator*> animators;  // active and enabled ones, in activation order
  std::vector<Animator*> snapshot;
};

}  // namespace engine
