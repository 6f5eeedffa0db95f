// The world's audio: the clip cache, the voices that are sounding and their timing, and the
// backend that makes them heard.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/System.h"

namespace engine {

class AudioSource;

enum class AudioBackendKind {
  /// OpenAL when a device opens, else silent.
  Auto,
  OpenAL,
  /// Silent, with the same timing: headless runs and tests.
  Null,
};

struct AudioSettings {
  AudioBackendKind backend = AudioBackendKind::Null;
  float masterVolume = 1;
};

/// Main thread only.
class AudioSystem : public System {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Picks the backend; voices already sounding are stopped. Returns false (and stays silent)
  /// when OpenAL was asked for and no device opened.
  bool Configure(const AudioSettings& settings);
  std::string BackendName() const { return backend->Name(); }

  /// After the components' frame calls: advances every voice and drops the finished ones.
  void OnFrame(World& world) override;

  /// The clip for a content key, loaded once; null (and one logged error) when it cannot be read.
  AudioClipPtr LoadClip(const std::string& key);
  void SetMasterVolume(float volume) { settings.masterVolume = volume; }
  float MasterVolume() const { return settings.masterVolume; }

  // Voices, used by AudioSource.
  int StartVoice(AudioSource& owner, AudioClipPtr clip, float volumeScale, bool oneShot);
  void StopVoice(int voice);
  void StopVoicesOf(const AudioSource& owner);
  bool IsVoicePlaying(int voice) const;
  /// Seconds into the clip of a sounding voice, or 0.
  double VoiceTime(int voice) const;
  size_t VoiceCount() const { return voices.size(); }
  /// Voices started with the clip of this name since the world began (scene changes included).
  int StartsOf(const std::string& clipName) const {
    auto it = starts.find(clipName);
    return it == starts.end() ? 0 : it->second;
  }

 private:
  struct Voice {
    Handle<AudioSource> owner;
    AudioClipPtr clip;
    VoiceState state;
    double time = 0;
    bool oneShot = false;
    float volumeScale = 1;
    /// Started during this frame: it begins counting next frame.
    bool fresh = true;
  };

  World& world;
  AudioSettings settings;
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::map<std::string, bool, std::less<>> failedClips;
  std::unique_ptr<AudioBackend> backend;  // after clips: it goes first
  std::map<int, Voice> voices;
  std::map<std::string, int, std::less<>> starts;
  int nextVoice = 1;
};

}  // namespace engine
