// Components that make and hear sound: AudioSource plays clips, AudioListener is the ears.
#pragma once

#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  /// Content key of the clip under content/audio/ (no extension).
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnStart = false;
  /// True: positioned in the world and fainter with distance; false: heard the same everywhere.
  bool spatial = false;
  float minDistance = 1;
  float maxDistance = 50;

  /// Changes the clip; a clip that is playing stops.
  void SetClip(const std::string& key);
  void SetClip(AudioClipPtr clipData);
  AudioClipPtr Clip() const { return loaded; }
  /// Plays the clip from its start (restarting it if it plays).
  void Play();
  /// Plays a clip once over whatever plays, at `volumeScale` times the volume; Stop ends it too.
  void PlayOneShot(const std::string& key, float volumeScale = 1);
  void PlayOneShot(AudioClipPtr clipData, float volumeScale = 1);
  void Stop();
  /// True while the main clip sounds (one-shots are not counted); false once a clip that does
  /// not loop has run its length divided by its pitch.
  bool IsPlaying() const;
  /// Seconds into the main clip.
  double Time() const;

  void OnStart() override;
  void OnDeactivate() override;
  void OnDestroyed() override;

  /// What the backend is told about this source's voices, `scale` times its volume.
  VoiceState MakeState(float scale) const;

 private:
  AudioSystem& System() const;
  bool ResolveClip();

  AudioClipPtr loaded;
  std::string loadedKey;
  int voice = 0;
};

class AudioListener : public Component {};

void RegisterAudioComponents();

}  // namespace engine
