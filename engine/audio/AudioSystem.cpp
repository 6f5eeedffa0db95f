// Voice timing and clip loading, the same whichever backend plays.
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Keeps the sounding voices and advances their time itself, starting on a silent backend so there
// is one to call from the outset. Callers start and stop voices by id. Each frame then reads fresh
// settings from every voice's owner, drops voices that have ended or lost their owner, passes the
// rest to the backend and finally places the listener. The same id names a voice in the map and in
// the backend, so an entry is stopped there before it is erased.
AudioSystem::AudioSystem(World& w) : world(w), backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  for (auto& [id, v] : voices) backend->Stop(id);
  voices.clear();
  backend.reset();
}

bool AudioSystem::Configure(const AudioSettings& wanted) {
  for (auto& [id, v] : voices) backend->Stop(id);
  voices.clear();
  settings = wanted;
  // The silent backend goes in before OpenAL is tried, so a failed open still leaves a usable one.
  backend = std::make_unique<NullAudioBackend>();
  if (wanted.backend == AudioBackendKind::Null) return true;
  std::string error;
  std::unique_ptr<AudioBackend> openal = OpenOpenAlBackend(error);
  if (!openal) {
    log::Warn("audio", "sound is off: {}", error);
    return wanted.backend == AudioBackendKind::Auto;
  }
  backend = std::move(openal);
  log::Info("audio", "playing through {}", backend->Name());
  return true;
}

AudioClipPtr AudioSystem::LoadClip(const std::string& key) {
  if (auto it = clips.find(key); it != clips.end()) return it->second;
  // A failed key stays failed for the life of this system, so a file added later is not picked up.
  if (failedClips.count(key) != 0) return nullptr;
  if (key.empty() || key.find("..") != std::string::npos) {
    log::Error("audio", "clip key '{}' is not a content key", key);
    failedClips[key] = true;
    return nullptr;
  }
  WavData data;
  std::string error;
  if (!ReadWavFile(ContentPath("audio/" + key + ".wav"), data, error)) {
    log::Error("audio", "clip '{}' cannot be loaded: {}", key, error);
    failedClips[key] = true;
    return nullptr;
  }
  auto clip = std::make_shared<const AudioClip>(key, std::move(data));
  clips[key] = clip;
  return clip;
}

int AudioSystem::StartVoice(AudioSource& owner, AudioClipPtr clip, float volumeScale, bool oneShot) {
  VEXA_ASSERT(clip != nullptr, "StartVoice needs a clip");
  int id = nextVoice++;
  Voice v;
  v.owner = &owner;
  v.clip = std::move(clip);
  v.state = owner.MakeState(volumeScale);
  v.volumeScale = volumeScale;
  v.oneShot = oneShot;
  // A one-shot from a looping source would otherwise never end. OnFrame repeats this because it
  // rebuilds the state from the owner.
  if (oneShot) v.state.loop = false;
  backend->Start(id, *v.clip, v.state);
  ++starts[v.clip->Name()];
  voices.emplace(id, std::move(v));
  return id;
}

void AudioSystem::StopVoice(int voice) {
  auto it = voices.find(voice);
  if (it == voices.end()) return;
  backend->Stop(voice);
  voices.erase(it);
}

void AudioSystem::StopVoicesOf(const AudioSource& owner) {
  for (auto it = voices.begin(); it != voices.end();) {
    if (it->second.owner.Get() == &owner) {
      backend->Stop(it->first);
      it = voices.erase(it);
    } else {
      ++it;
    }
  }
}

bool AudioSystem::IsVoicePlaying(int voice) const { return voices.count(voice) != 0; }

double AudioSystem::VoiceTime(int voice) const {
  auto it = voices.find(voice);
  return it == voices.end() ? 0.0 : it->second.time;
}

void AudioSystem::OnFrame(World& w) {
  // Sound keeps real time: a paused game (time scale 0) still hears its music.
  double dt = w.Time().unscaledDeltaTime;
  for (auto it = voices.begin(); it != voices.end();) {
    Voice& v = it->second;
    AudioSource* owner = v.owner.Get();
    if (owner == nullptr) {
      backend->Stop(it->first);
      it = voices.erase(it);
      continue;
    }
    VoiceState state = owner->MakeState(v.volumeScale);
    if (v.oneShot) state.loop = false;
    v.state = state;
    double length = v.clip->Length();
    // The first frame's delta covers time from before the voice started, so it is not counted.
    if (v.fresh) {
      v.fresh = false;
    } else {
      // Time is measured in clip seconds: at pitch 2, a 1 s clip ends after 0.5 s. The floor of
      // 0.01 keeps a voice with zero or negative pitch moving towards its end.
      v.time += dt * std::max(0.01f, state.pitch);
    }
    // Frame times summed in floating point fall a hair short of the length they add up to.
    if (v.time + 1e-7 >= length) {
      // A clip of zero length ends even when looping, which also keeps fmod from dividing by zero.
      if (state.loop && length > 0) {
        // Carries the overshoot into the next pass: length 2 and time 2.05 give 0.05. If the time
        // fell just short of the length, the subtraction goes below zero and is clamped to 0.
        v.time = std::max(0.0, std::fmod(v.time + 1e-7, length) - 1e-7);
      } else {
        backend->Stop(it->first);
        it = voices.erase(it);
        continue;
      }
    }
    backend->Update(it->first, state);
    ++it;
  }

  Vec3 position{0};
  Vec3 forward = kForward;
  Vec3 up = kUp;
  // The first active listener wins. With none, sound is heard from the origin along the default
  // axes.
  for (AudioListener* l : w.CachedComponents<AudioListener>()) {
    if (!l->IsActiveAndEnabled()) continue;
    position = l->GetNode().Position();
    forward = l->GetNode().Forward();
    up = l->GetNode().Up();
    break;
  }
  backend->SetListener(position, forward, up, settings.masterVolume);
}

}  // namespace engine
