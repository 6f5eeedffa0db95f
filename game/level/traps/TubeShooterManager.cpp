// TubeShooterManager: the start, the pattern and one shot.
#include "game/level/traps/TubeShooterManager.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ProjectilePool.h"

namespace Lumo {

// Starts a repeating timer on the player's first entry; each tick fires the current pattern entry
// and moves to the next. Leaving updates only the volume, so the shooting goes on. Each shot takes
// a bullet from the shared pool and launches it from the muzzle.
void TubeShooterManager::OnTriggerBegin(engine::Collider& other) {
  if (!volume.Enter(other) || isShot) return;
  isShot = true;
  engine::Handle<TubeShooterManager> self(this);
  InvokeRepeating("ShootNext", timerShot, interval, [self] {
    if (TubeShooterManager* t = self.Get()) t->ShootNext();
  });
}

void TubeShooterManager::OnTriggerEnd(engine::Collider& other) { volume.Exit(other); }

void TubeShooterManager::ShootNext() {
  if (pattern.empty()) return;
  const auto n = static_cast<int32_t>(pattern.size());
  // Brings any start index into the pattern, negative ones too: with 3 entries, 7 becomes 1, and
  // -1 becomes (-1 + 3) % 3 = 2.
  modeIndex = ((modeIndex % n) + n) % n;
  switch (pattern[static_cast<size_t>(modeIndex)]) {
    case ShootMode::Left:
      Shoot(leftTubes.Get());
      break;
    case ShootMode::Right:
      Shoot(rightTubes.Get());
      break;
    case ShootMode::Both:
      Shoot(leftTubes.Get());
      Shoot(rightTubes.Get());
      break;
  }
  modeIndex = (modeIndex + 1) % n;
}

void TubeShooterManager::Shoot(engine::Node* muzzle) {
  if (muzzle == nullptr) return;
  ProjectilePool* pool = ProjectilePool::Instance.Get();
  if (pool == nullptr) {
    // Shoot runs on every tick, so the flag keeps the log to one warning per shooter.
    if (!warnedNoPool) engine::log::Warn("level", "{}: no bullet pool in the scene; the tubes stay silent", GetNode().Path());
    warnedNoPool = true;
    return;
  }
  engine::Node* bullet = pool->GetProjectile();
  if (bullet == nullptr) return;
  bullet->SetPosition(muzzle->Position());
  bullet->SetRotation(muzzle->Rotation());
  if (auto* body = bullet->GetComponent<engine::Rigidbody>()) {
    // A pooled bullet may still carry speed from an earlier flight, and the impulse would add to
    // it.
    body->SetVelocity(engine::Vec3(0.0f));
    body->AddForce(muzzle->Forward() * force, engine::ForceMode::Impulse);
  }
}

}  // namespace Lumo
