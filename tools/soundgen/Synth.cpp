// Oscillators, noise and envelopes for the sound tool.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
// Generates tones and filtered noise and mixes them into a Buffer sample by sample. AddTone and
// AddNoise turn seconds into sample positions, shape the source with Envelope and a 10 ms release,
// and add it to what is already there, so layers can overlap. Whatever runs past the end of the
// buffer is dropped. Sums may exceed 1 until Normalise rescales them, and ToPcm clamps what
// remains.
constexpr double kTwoPi = 6.283185307179586;
}

// An xorshift step. A zero state would stay zero for good, which is why the constructor replaces
// seed 0 with 1. Dividing by 2^31 and subtracting 1 maps the state to -1..1.
float Noise::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float Oscillator(Wave wave, double phase) {
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(kTwoPi * p));
    case Wave::Square:
      return p < 0.5 ? 0.7f : -0.7f;
    case Wave::Saw:
      return static_cast<float>(2 * p - 1) * 0.8f;
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  }
  return 0;
}

float Envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (attack > 0 && t < attack) return static_cast<float>(t / attack);
  // With attack 0.01 and decay 0.12, the level at t = 0.13 is exp(-1), about 0.37.
  return decay > 0 ? static_cast<float>(std::exp(-(t - attack) / decay)) : 1.0f;
}

void AddTone(Buffer& b, double start, double length, double fromHz, double toHz, Wave wave, float gain, double attack,
             double decay) {
  auto first = static_cast<size_t>(std::max(0.0, start) * kRate);
  auto count = static_cast<size_t>(length * kRate);
  double phase = 0;
  for (size_t i = 0; i < count && first + i < b.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = fromHz + (toHz - fromHz) * (t / length);
    // Phase is accumulated because the pitch moves. Using hz * t instead would make a 220 to 520
    // Hz slide end at 820 Hz.
    phase += hz / kRate;
    // A short release at the end keeps notes from clicking.
    double release = std::min(1.0, (length - t) / 0.01);
    b.samples[first + i] += gain * Oscillator(wave, phase) * Envelope(t, attack, decay) * static_cast<float>(release);
  }
}

void AddNoise(Buffer& b, double start, double length, float gain, double cutoffHz, double attack, double decay,
              uint32_t seed) {
  Noise noise(seed);
  auto first = static_cast<size_t>(std::max(0.0, start) * kRate);
  auto count = static_cast<size_t>(length * kRate);
  // Low-pass coefficient: 900 Hz gives about 0.23, so y moves 23% of the way to each new noise
  // value. Higher cutoffs bring it nearer 1.
  double alpha = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
  double y = 0;
  for (size_t i = 0; i < count && first + i < b.samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    y += alpha * (noise.Next() - y);
    double release = std::min(1.0, (length - t) / 0.01);
    b.samples[first + i] += gain * static_cast<float>(y) * Envelope(t, attack, decay) * static_cast<float>(release);
  }
}

void Normalise(Buffer& b, float peak) {
  float max = 0;
  for (float s : b.samples) max = std::max(max, std::abs(s));
  // A silent buffer stays as it is, which avoids dividing by zero.
  if (max <= 0) return;
  for (float& s : b.samples) s *= peak / max;
}

void FadeOut(Buffer& b, double seconds) {
  auto n = std::min(b.samples.size(), static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) {
    b.samples[b.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

std::vector<int16_t> ToPcm(const Buffer& b) {
  std::vector<int16_t> out(b.samples.size());
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lround(std::clamp(b.samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}

}  // namespace soundgen
