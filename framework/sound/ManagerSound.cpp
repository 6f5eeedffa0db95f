// The sound manager's pool, music cross-fade and fades.
#include "framework/sound/ManagerSound.h"

#include "framework/sound/ClickButton.h"

#include <algorithm>

#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"

namespace Lumo {

// Plays effects on a pool of sources that grows on demand, and music on two sources that take
// turns. The static operations go through the one registered manager and do nothing while there is
// none or it is about to be destroyed. Stopping and resuming are timed volume changes run by the
// manager's own timers, so the sources keep playing underneath. The set of chasers decides when
// the chase music takes over and when it gives way.
ManagerSound* ManagerSound::Live() {
  ManagerSound* manager = Instance.Get();
  if (manager == nullptr || manager->IsDestroyPending()) return nullptr;
  return manager;
}

// A second manager leaves at once and stays unregistered. Instance and currentMusic must be set
// before the switches are read, because StopMusic finds the manager through Live and fades
// whatever currentMusic holds.
void ManagerSound::OnCreate() {
  if (Live() != nullptr) return;
  Instance = this;
  currentMusic = music1;
  // Each switch governs its own channel.
  if (!GlobalData::Music()) StopMusic();
  if (!GlobalData::Sound()) StopSound();
}

// Clears only its own registration, so an old manager that goes late does not unregister its
// successor.
void ManagerSound::OnDestroyed() {
  if (Instance.Get() == this) Instance = nullptr;
}

engine::AudioSource* ManagerSound::PlaySound(const std::string& audioClip, bool loop) {
  ManagerSound* manager = Live();
  if (manager == nullptr) return nullptr;
  engine::AudioSource* source = nullptr;
  for (const auto& handle : manager->listAudioSource) {
    engine::AudioSource* s = handle.Get();
    if (s != nullptr && !s->IsPlaying()) {
      source = s;
      break;
    }
  }
  // Every source is busy or gone, so entry 0's node is copied under the same parent. Without a
  // live entry 0 there is nothing to copy and the call gives null.
  if (source == nullptr) {
    if (manager->listAudioSource.empty() || manager->listAudioSource.front().Get() == nullptr) return nullptr;
    engine::AudioSource* templ = manager->listAudioSource.front().Get();
    engine::Node* copy = manager->GetWorld().Instantiate(templ->GetNode(), templ->GetNode().Parent());
    source = copy != nullptr ? copy->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) return nullptr;
    // Takes the template's present volume, so a source added while effects are faded down is just
    // as quiet.
    source->volume = templ->volume;
    manager->listAudioSource.push_back(source);
  }
  source->SetClip(audioClip);
  source->loop = loop;
  source->Play();
  return source;
}

void ManagerSound::PlayMusic(const std::string& audioClip) {
  ManagerSound* manager = Live();
  if (manager == nullptr) return;
  engine::AudioSource* current = manager->currentMusic.Get();
  if (current == nullptr) return;
  // With nothing playing there is nothing to fade from, so the clip starts on the current source.
  // With the music switch off it starts there too, at the volume the fades left, and ResumeMusic
  // can raise it later.
  if (!current->IsPlaying() || !GlobalData::Music()) {
    current->SetClip(audioClip);
    current->loop = true;
    current->Play();
    return;
  }
  // Asking for the clip that already plays leaves it running instead of starting it over.
  if (current->Clip() != nullptr && current->clip == audioClip) return;
  engine::Handle<engine::AudioSource> old = manager->currentMusic;
  manager->currentMusic = manager->currentMusic == manager->music1 ? manager->music2 : manager->music1;
  engine::AudioSource* next = manager->currentMusic.Get();
  // Without a second source the switch is undone and the old music plays on.
  if (next == nullptr) {
    manager->currentMusic = old;
    return;
  }
  next->SetClip(audioClip);
  next->loop = true;
  next->Play();
  engine::Handle<engine::AudioSource> fresh = manager->currentMusic;
  manager->managerTimer->Set("MUSIC", FadeTime, {}, [old, fresh](float remaining, float) {
    engine::AudioSource* o = old.Get();
    engine::AudioSource* n = fresh.Get();
    if (o == nullptr || n == nullptr) return;
    const float target = std::max(0.0f, remaining) / FadeTime * MusicVolume;
    if (o->volume > target) o->volume = target;
    n->volume = 1 - o->volume;
  });
}

// The volume follows the time left: fading down with 0.25 s of 0.5 s remaining gives 0.25 / 0.5 *
// 0.4 = 0.2. Each direction moves the volume only its own way, so a fade begun halfway through
// another causes no jump.
void ManagerSound::FadeMusic(bool down) {
  engine::Handle<engine::AudioSource> music = currentMusic;
  managerTimer->Set("MUSIC", FadeTime, {}, [music, down](float remaining, float) {
    engine::AudioSource* m = music.Get();
    if (m == nullptr) return;
    const float left = std::max(0.0f, remaining);
    if (down) {
      const float target = left / FadeTime * MusicVolume;
      if (m->volume > target) m->volume = target;
    } else {
      const float target = (FadeTime - left) / FadeTime * MusicVolume;
      if (m->volume < target) m->volume = target;
    }
  });
}

// Looks the sources up through the manager on each step, so one added during the fade is reached
// too. Full volume is 1 here, not MusicVolume.
void ManagerSound::FadeSound(bool down) {
  engine::Handle<ManagerSound> self = this;
  managerTimer->Set("SOUND", FadeTime, {}, [self, down](float remaining, float) {
    ManagerSound* manager = self.Get();
    if (manager == nullptr) return;
    const float left = std::max(0.0f, remaining);
    const float target = down ? left / FadeTime : (FadeTime - left) / FadeTime;
    for (const auto& handle : manager->listAudioSource) {
      engine::AudioSource* s = handle.Get();
      if (s == nullptr) continue;
      if (down ? s->volume > target : s->volume < target) s->volume = target;
    }
  });
}

void ManagerSound::StopMusic() {
  if (ManagerSound* m = Live()) m->FadeMusic(true);
}
void ManagerSound::ResumeMusic() {
  if (ManagerSound* m = Live()) m->FadeMusic(false);
}
void ManagerSound::StopSound() {
  if (ManagerSound* m = Live()) m->FadeSound(true);
}
void ManagerSound::ResumeSound() {
  if (ManagerSound* m = Live()) m->FadeSound(false);
}

void ManagerSound::SetChasing(const engine::Component& chaser, bool chasing) {
  ManagerSound* manager = Live();
  if (manager == nullptr) return;
  auto& list = manager->chasers;
  // Removes the chaser's own entry along with dead ones, so repeated reports leave it listed once.
  std::erase_if(list, [&chaser](const engine::Handle<engine::Component>& h) {
    return h.Get() == nullptr || h.Get() == &chaser;
  });
  if (chasing) list.emplace_back(const_cast<engine::Component*>(&chaser));
  if (!list.empty()) {
    if (!manager->aMonsterChase.empty()) PlayMusic(manager->aMonsterChase);
    return;
  }
  // Only the chase music gives way: music that something else chose plays on.
  const engine::AudioSource* current = manager->currentMusic.Get();
  const bool chaseMusicOn = current != nullptr && current->IsPlaying() && !manager->aMonsterChase.empty() &&
                            current->clip == manager->aMonsterChase;
  if (chaseMusicOn && !manager->aMusic.empty()) PlayMusic(manager->aMusic);
}

// A destroyed chaser stays listed until the next SetChasing, so the handles are tested rather than
// the list's size.
bool ManagerSound::IsChased() {
  ManagerSound* manager = Live();
  if (manager == nullptr) return false;
  return std::any_of(manager->chasers.begin(), manager->chasers.end(),
                     [](const engine::Handle<engine::Component>& h) { return h.Get() != nullptr; });
}

void PlayClick() {
  ManagerSound* sound = ManagerSound::Instance.Get();
  if (sound != nullptr && !sound->aClick.empty()) ManagerSound::PlaySound(sound->aClick);
}

// Stops the sources themselves and leaves their volumes alone, unlike StopSound; the stopped ones
// are free for PlaySound again.
void ManagerSound::ClearSound() {
  ManagerSound* manager = Live();
  if (manager == nullptr) return;
  for (const auto& handle : manager->listAudioSource) {
    if (engine::AudioSource* s = handle.Get()) s->Stop();
  }
}

}  // namespace Lumo
