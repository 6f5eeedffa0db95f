// Projectile: the timed and the collision return.
#include "game/combat/Projectile.h"

#include "game/combat/ProjectilePool.h"

namespace Lumo {

void Projectile::OnActivate() {
  engine::Handle<Projectile> self(this);
  Invoke("Deactivate", lifetime, [self] {
    if (Projectile* p = self.Get()) p->Deactivate();
  });
}

void Projectile::OnContactBegin(const engine::Collision& /*contact*/) { Deactivate(); }

void Projectile::OnTriggerBegin(engine::Collider& /*other*/) { Deactivate(); }

void Projectile::Deactivate() {
  // A bullet that touches two things in one step is told twice: only the first counts.
  if (!GetNode().ActiveSelf()) return;
  CancelInvoke("Deactivate");
  if (ProjectilePool* pool = ProjectilePool::Instance.Get()) {
    pool->ReturnToPool(&GetNode());
  } else {
    GetNode().SetActive(false);
  }
}

}  // namespace Lumo
