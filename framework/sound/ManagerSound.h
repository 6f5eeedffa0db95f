// Sound effects on a growing pool of sources, music on two sources with a cross-fade, and the
// keyed fades of music and effects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/timer/ManagerTimer.h"

namespace Lumo {

/// Main thread only. The first manager created is `Instance` (weak); every static operation does
/// nothing without one.
class ManagerSound : public engine::Component {
 public:
  static inline engine::Handle<ManagerSound> Instance;
  static constexpr float FadeTime = 0.5f;
  /// Music volume at full.
  static constexpr float MusicVolume = 0.4f;

  engine::Handle<engine::AudioSource> music1;
  engine::Handle<engine::AudioSource> music2;
  /// Effect sources; entry 0 is the template for new ones.
  std::vector<engine::Handle<engine::AudioSource>> listAudioSource;
  std::unique_ptr<ManagerTimer> managerTimer = std::make_unique<ManagerTimer>();
  engine::Handle<engine::AudioSource> currentMusic;

  // The clip catalogue: content keys under content/audio.
  std::string aClick, aMusic;
  std::vector<std::string> aFootstep;
  std::string aJump, aLanding, aClimb, aLadder, aPush, aPull;
  std::string aJetpackStart, aJetpackLoop, aJetpackEnd, aDead;
  std::string aEnemyAttack, aMonsterChase, aMonsterScream, aCheckPoint;
  std::string aNormalDoorOpen, aElecDoorOpen, aJumpScare, aExplosion;
  /// A trap's part striking the player.
  std::string aTrapHit;

  /// Plays `audioClip` on a free effect source, adding one copied from entry 0 when all are
  /// busy; null without a manager or sources.
  static engine::AudioSource* PlaySound(const std::string& audioClip, bool loop = false);
  /// Starts `audioClip` as music, cross-fading from what plays over FadeTime.
  static void PlayMusic(const std::string& audioClip);
  static void StopMusic();
  static void ResumeMusic();
  static void StopSound();
  static void ResumeSound();
  /// Stops every effect source at once.
  static void ClearSound();
  /// Says whether `chaser` is after the player. The chase music plays while at least one is;
  /// the normal music comes back when the last one stops, is deactivated or is gone.
  static void SetChasing(const engine::Component& chaser, bool chasing);
  /// True while at least one live chaser is after the player.
  static bool IsChased();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  static ManagerSound* Live();
  void FadeMusic(bool down);
  void FadeSound(bool down);
  /// The chasers after the player now.
  std::vector<engine::Handle<engine::Component>> chasers;
};

}  // namespace Lumo
