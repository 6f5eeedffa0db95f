// The sound manager's scene fields.
#include "framework/sound/RegisterSoundComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/sound/ManagerSound.h"

namespace Lumo {

// Enters the sound manager in the global component registry with its two music sources, its effect
// sources and its clip keys, each field under its member's name.
void RegisterSoundComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  // RegisterServiceComponents calls this on every run, so a repeated call has to end here.
  if (registry.Find("ManagerSound") != nullptr) return;
  using S = ManagerSound;
  // The timers, currentMusic and the chasers are left out because they are running state: the
  // manager makes its own timer group, and OnCreate sets currentMusic from music1.
  registry.Register<S>("ManagerSound")
      .Field("music1", &S::music1)
      .Field("music2", &S::music2)
      .Field("listAudioSource", &S::listAudioSource)
      .Field("aClick", &S::aClick)
      .Field("aMusic", &S::aMusic)
      .Field("aFootstep", &S::aFootstep)
      .Field("aJump", &S::aJump)
      .Field("aLanding", &S::aLanding)
      .Field("aClimb", &S::aClimb)
      .Field("aLadder", &S::aLadder)
      .Field("aPush", &S::aPush)
      .Field("aPull", &S::aPull)
      .Field("aJetpackStart", &S::aJetpackStart)
      .Field("aJetpackLoop", &S::aJetpackLoop)
      .Field("aJetpackEnd", &S::aJetpackEnd)
      .Field("aDead", &S::aDead)
      .Field("aEnemyAttack", &S::aEnemyAttack)
      .Field("aMonsterChase", &S::aMonsterChase)
      .Field("aMonsterScream", &S::aMonsterScream)
      .Field("aCheckPoint", &S::aCheckPoint)
      .Field("aNormalDoorOpen", &S::aNormalDoorOpen)
      .Field("aElecDoorOpen", &S::aElecDoorOpen)
      .Field("aJumpScare", &S::aJumpScare)
      .Field("aExplosion", &S::aExplosion)
      .Field("aTrapHit", &S::aTrapHit);
}

}  // namespace Lumo
