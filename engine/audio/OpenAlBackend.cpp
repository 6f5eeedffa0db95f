// Voices as OpenAL sources; one buffer per clip, made on first use.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Plays each voice through an OpenAL source of its own, while voices that use the same clip share
// its buffer. Start creates and configures the source, Update reapplies the voice's state through
// Apply, and Stop deletes the source and forgets the voice. The class takes over the device and
// context it is given and releases them in its destructor. The context must be current before the
// constructor runs, because that already calls OpenAL; OpenOpenAlBackend sees to this.
class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device(device), context(context) {
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
  }
  ~OpenAlBackend() override {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context current, so it is released after them.
    for (auto& [voice, source] : sources) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
  }

  std::string Name() const override {
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    return std::string("openal:") + (name != nullptr ? name : "?");
  }

  void Start(int voice, const AudioClip& clip, const VoiceState& state) override {
    ALuint buffer = BufferFor(clip);
    // Zero marks a clip that OpenAL refused. Returning before Stop leaves the voice's earlier
    // sound playing.
    if (buffer == 0) return;
    // Without this, reusing a voice number would overwrite the old source's entry in the map and
    // leak that source.
    Stop(voice);
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      log::Warn("audio", "no free OpenAL source for '{}'", clip.Name());
      return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, state);
    alSourcePlay(source);
    // Recorded only once the source exists, so Update and Stop ignore a voice that failed to
    // start.
    sources[voice] = source;
  }

  void Update(int voice, const VoiceState& state) override {
    auto it = sources.find(voice);
    if (it != sources.end()) Apply(it->second, state);
  }

  void Stop(int voice) override {
    auto it = sources.find(voice);
    if (it == sources.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    sources.erase(it);
  }

  void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up, float masterVolume) override {
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    // OpenAL is right-handed with -z ahead; the engine looks down +z, so mirror z.
    ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, masterVolume);
  }

 private:
  static void Apply(ALuint source, const VoiceState& s) {
    alSourcef(source, AL_GAIN, s.volume);
    // OpenAL needs a pitch above zero, so 0 or a negative value becomes 0.01.
    alSourcef(source, AL_PITCH, s.pitch > 0.01f ? s.pitch : 0.01f);
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    // A voice that is not spatial sits at the origin relative to the listener, so it moves with
    // the listener and does not fade with distance.
    alSourcei(source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    if (s.spatial) {
      alSource3f(source, AL_POSITION, s.position.x, s.position.y, -s.position.z);
    } else {
      alSource3f(source, AL_POSITION, 0, 0, 0);
    }
    // Under the clamped linear model, gain is full up to minDistance and falls evenly to zero at
    // maxDistance: with 2 and 10, a source 6 away plays at half gain.
    alSourcef(source, AL_REFERENCE_DISTANCE, s.minDistance);
    alSourcef(source, AL_MAX_DISTANCE, s.maxDistance);
  }

  ALuint BufferFor(const AudioClip& clip) {
    auto it = buffers.find(&clip);
    if (it != buffers.end()) return it->second;
    const WavData& d = clip.Data();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, d.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, d.samples.data(),
                 static_cast<ALsizei>(d.samples.size() * sizeof(int16_t)), d.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      log::Warn("audio", "OpenAL refused the samples of '{}'", clip.Name());
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
    // A failure is stored as 0 too, so a refused clip is tried and warned about once rather than
    // on each Start.
    buffers[&clip] = buffer;
    return buffer;
  }

  ALCdevice* device;
  ALCcontext* context;
  std::map<int, ALuint> sources;
  // Clips outlive the backend: the audio system's cache holds them until it goes.
  std::map<const AudioClip*, ALuint> buffers;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenAlBackend(std::string& error) {
  // The sound libraries print every device they probe and fail on; only a final failure counts,
  // and it is said once, by the caller, with the last thing they printed.
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool current = false;
  const std::string printed = log::Quietly([&] {
    device = alcOpenDevice(nullptr);
    if (device == nullptr) return;
    context = alcCreateContext(device, nullptr);
    current = context != nullptr && alcMakeContextCurrent(context) != ALC_FALSE;
  });
  const std::string said = log::LastLine(printed).empty() ? "" : " (" + log::LastLine(printed) + ")";
  if (device == nullptr) {
    error = "no audio device" + said + "; headless runs can set ALSOFT_DRIVERS=null";
    return nullptr;
  }
  // The context may be null here or may exist without being current, so it is destroyed only if it
  // was made, and before its device is closed.
  if (!current) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "cannot create an OpenAL context" + said;
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
