// The scene's pool of physical bullets, made from random picks of its bullet templates.
#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class ProjectilePool : public engine::Component {
 public:
  /// The last pool created.
  static inline engine::Handle<ProjectilePool> Instance;

  // Scene fields.
  /// Bullet templates: nodes of the scene, usually inactive.
  std::vector<engine::Handle<engine::Node>> listProjectile;
  int32_t poolSize = 20;

  /// The oldest waiting bullet, or a new one when none waits; active.
  engine::Node* GetProjectile();
  /// Deactivates the bullet and queues it; a bullet already queued stays queued once.
  void ReturnToPool(engine::Node* obj);
  size_t Waiting() const { return pool.size(); }

  void OnCreate() override;

 private:
  engine::Node* MakeBullet();

  std::deque<engine::Handle<engine::Node>> pool;
  std::unordered_set<uint64_t> queued;
};

}  // namespace Lumo
