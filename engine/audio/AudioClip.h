// A sound loaded into memory, named by its content key ("footstep_1" is content/audio/footstep_1.wav).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/WavFile.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, WavData data) : name(std::move(name)), data(std::move(data)) {}
  const std::string& Name() const { return name; }
  const WavData& Data() const { return data; }
  /// Length in seconds at pitch 1.
  double Length() const {
    return data.sampleRate > 0 ? static_cast<double>(data.FrameCount()) / data.sampleRate : 0.0;
  }

 private:
  std::string name;
  WavData data;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
