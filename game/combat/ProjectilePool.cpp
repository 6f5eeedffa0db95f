// ProjectilePool: filling, handing out and taking back bullets.
#include "game/combat/ProjectilePool.h"

#include "engine/core/World.h"
#include "framework/util/Ez.h"

namespace Lumo {

// Hands out bullets in the order they were queued and makes new ones when none waits. OnCreate
// fills the queue up to poolSize; `queued` holds the keys of waiting bullets, so that ReturnToPool
// can refuse a second return.
void ProjectilePool::OnCreate() {
  Instance = this;
  for (int32_t i = 0; i < poolSize; ++i) {
    engine::Node* b = MakeBullet();
    // No living template is left to copy, so further rounds would fail as well.
    if (b == nullptr) break;
    b->SetActive(false);
    pool.emplace_back(b);
    queued.insert(b->GetHandle().Key());
  }
}

engine::Node* ProjectilePool::MakeBullet() {
  std::vector<engine::Node*> live;
  for (const auto& h : listProjectile) {
    if (engine::Node* n = h.Get()) live.push_back(n);
  }
  engine::Node* original = Ez::GetRandom(live);
  if (original == nullptr) return nullptr;
  engine::Node* copy = GetWorld().Instantiate(*original, &GetNode());
  copy->SetActive(false);
  return copy;
}

engine::Node* ProjectilePool::GetProjectile() {
  engine::Node* b = nullptr;
  while (b == nullptr && !pool.empty()) {
    b = pool.front().Get();
    // A key left behind would make this bullet's next return look like a duplicate, and it would
    // never be queued again.
    if (b != nullptr) queued.erase(pool.front().Key());
    pool.pop_front();
  }
  if (b == nullptr) b = MakeBullet();
  if (b != nullptr) b->SetActive(true);
  return b;
}

void ProjectilePool::ReturnToPool(engine::Node* obj) {
  if (obj == nullptr) return;
  obj->SetActive(false);
  // The insert fails when the key is already waiting; queuing the bullet twice would hand it to
  // two shots at once.
  if (!queued.insert(obj->GetHandle().Key()).second) return;
  pool.emplace_back(obj);
}

}  // namespace Lumo
