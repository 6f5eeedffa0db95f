// What plays the voices the audio system keeps: OpenAL, or nothing at all. The system keeps
// each voice's timing itself, so both backends agree on when a sound ends.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {

struct VoiceState {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// False: heard the same everywhere (interface, music).
  bool spatial = false;
  Vec3 position{0};
  float minDistance = 1;
  float maxDistance = 50;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string Name() const = 0;
  virtual void Start(int voice, const AudioClip& clip, const VoiceState& state) = 0;
  virtual void Update(int voice, const VoiceState& state) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up, float masterVolume) = 0;
};

/// Plays nothing; used headless and when no device opens.
class NullAudioBackend : public AudioBackend {
 public:
  std::string Name() const override { return "null"; }
  void Start(int, const AudioClip&, const VoiceState&) override {}
  void Update(int, const VoiceState&) override {}
  void Stop(int) override {}
  void SetListener(const Vec3&, const Vec3&, const Vec3&, float) override {}
};

/// An OpenAL device and context, or null with `error` set when none opens.
std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error);

}  // namespace engine
