// Small synthesis building blocks: oscillators, noise, envelopes, filters, mixing into a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;

/// A mono buffer of floats in -1..1.
struct Buffer {
  std::vector<float> samples;
  explicit Buffer(double seconds) : samples(static_cast<size_t>(seconds * kRate), 0.0f) {}
  double Seconds() const { return static_cast<double>(samples.size()) / kRate; }
};

/// Deterministic noise, so that running the tool again writes the same files.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed == 0 ? 1 : seed) {}
  float Next();

 private:
  uint32_t state;
};

enum class Wave { Sine, Square, Saw, Triangle };

float Oscillator(Wave wave, double phase);
/// Attack-decay envelope: rises over `attack` seconds, then falls exponentially with `decay`.
float Envelope(double t, double attack, double decay);
/// Adds a tone from `start` for `length` seconds, sliding from `fromHz` to `toHz`.
void AddTone(Buffer& b, double start, double length, double fromHz, double toHz, Wave wave, float gain,
             double attack, double decay);
/// Adds noise through a one-pole low-pass at `cutoffHz`.
void AddNoise(Buffer& b, double start, double length, float gain, double cutoffHz, double attack, double decay,
              uint32_t seed);
/// Scales the buffer so its peak is `peak`.
void Normalise(Buffer& b, float peak);
/// Fades the last `seconds` to silence (so one-shots end cleanly) — not for loops.
void FadeOut(Buffer& b, double seconds);
std::vector<int16_t> ToPcm(const Buffer& b);

}  // namespace soundgen
