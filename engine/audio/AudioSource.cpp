// AudioSource and AudioListener, and their registration for scene files.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Plays sounds for a node: one main clip, tracked by its voice number, and one-shots whose voice
// numbers are not kept. Play resolves the clip key to loaded data, then asks the world's
// AudioSystem for a voice. Stop, deactivation and destruction end both kinds through that system.
AudioSystem& AudioSource::System() const { return GetWorld().GetSystem<AudioSystem>(); }

VoiceState AudioSource::MakeState(float scale) const {
  VoiceState s;
  s.volume = std::max(0.0f, volume * scale);
  s.pitch = pitch;
  s.loop = loop;
  s.spatial = spatial;
  s.position = GetNode().Position();
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  return s;
}

bool AudioSource::ResolveClip() {
  // Catches a clip field that was written directly, since loadedKey then differs, and retries a
  // key whose earlier load gave null.
  if (loadedKey != clip || (loaded == nullptr && !clip.empty())) {
    loadedKey = clip;
    loaded = clip.empty() ? nullptr : System().LoadClip(clip);
  }
  return loaded != nullptr;
}

void AudioSource::SetClip(const std::string& key) {
  if (key == clip && loaded != nullptr) return;
  Stop();
  clip = key;
  ResolveClip();
}

void AudioSource::SetClip(AudioClipPtr clipData) {
  Stop();
  loaded = std::move(clipData);
  clip = loaded != nullptr ? loaded->Name() : std::string();
  // Matching keys keep ResolveClip from replacing the given data with a load by name.
  loadedKey = clip;
}

void AudioSource::Play() {
  // Ends only the main voice, so one-shots sound on; Stop would cut them too.
  if (voice != 0) System().StopVoice(voice);
  voice = 0;
  if (!ResolveClip()) {
    log::Warn("audio", "'{}' has no clip to play", GetNode().Path());
    return;
  }
  voice = System().StartVoice(*this, loaded, 1.0f, false);
}

void AudioSource::PlayOneShot(const std::string& key, float volumeScale) {
  PlayOneShot(System().LoadClip(key), volumeScale);
}

void AudioSource::PlayOneShot(AudioClipPtr clipData, float volumeScale) {
  if (clipData == nullptr) return;
  System().StartVoice(*this, std::move(clipData), volumeScale, true);
}

void AudioSource::Stop() {
  // With no AudioSystem there is no voice to end, and only the number is cleared.
  if (AudioSystem* s = GetWorld().FindSystem<AudioSystem>()) s->StopVoicesOf(*this);
  voice = 0;
}

bool AudioSource::IsPlaying() const {
  // voice keeps its number after the clip runs out, so a nonzero value alone does not mean it
  // still plays; the system has to be asked.
  if (voice == 0) return false;
  AudioSystem* s = GetWorld().FindSystem<AudioSystem>();
  return s != nullptr && s->IsVoicePlaying(voice);
}

double AudioSource::Time() const {
  AudioSystem* s = GetWorld().FindSystem<AudioSystem>();
  return voice == 0 || s == nullptr ? 0.0 : s->VoiceTime(voice);
}

void AudioSource::OnStart() {
  if (playOnStart) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

void RegisterAudioComponents() {
  auto& r = ComponentRegistry::Global();
  // AudioSource stands for both types here, so a repeated call registers neither again.
  if (r.Find("AudioSource") != nullptr) return;
  r.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Field("spatial", &AudioSource::spatial)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
  r.Register<AudioListener>("AudioListener");
}

}  // namespace engine
