// Reading and writing PCM WAV files (8 or 16 bit, mono or stereo).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  /// Interleaved 16-bit samples (8-bit files are widened).
  std::vector<int16_t> samples;
  size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// Parses WAV bytes; false with `error` saying what is wrong (not RIFF, compressed, truncated).
/// A chunk's declared size is never trusted beyond the bytes at hand, so the samples take at most
/// as much memory as the file (twice, for 8-bit files).
bool ParseWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);
bool ReadWavFile(const std::filesystem::path& path, WavData& out, std::string& error);
/// Writes a 16-bit PCM file through a temporary file and a rename.
bool WriteWavFile(const std::filesystem::path& path, const WavData& data, std::string& error);

}  // namespace engine
