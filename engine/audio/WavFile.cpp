// RIFF/WAVE parsing with bounds checks on every chunk, and an atomic writer.
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// Converts between WAV bytes and interleaved 16-bit samples, assembling numbers byte by byte so
// that the host's byte order does not matter. ReadWavFile loads the whole file and leaves the
// checking to ParseWav, which first walks the chunks, then validates the layout, and decodes last.
// WriteWavFile builds the complete file in memory before it touches the disk. Failures are
// reported as false with a message in error.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// Nothing is written to out until every check has passed, so a failed parse leaves the caller's
// data as it was.
bool ParseWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  int format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = U32(chunk + 4);
    size_t body = pos + 8;
    // Comparing with the bytes that remain avoids adding an untrusted size to an offset, which
    // could wrap where size_t is 32 bits.
    if (size > bytes.size() - body) {
      // A data chunk cut short (a file still being written) keeps what is there.
      if (std::memcmp(chunk, "data", 4) != 0) {
        error = "chunk runs past the end of the file";
        return false;
      }
      size = bytes.size() - body;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
      if (format == 0xFFFE && size >= 40) format = U16(chunk + 8 + 24);  // extensible: the sub-format
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Decoding waits until the walk is over, because the sample layout may not be known yet. If
      // there are several data chunks, the last one is used.
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks are padded to an even length: one at offset 12 with 5 bytes of content is followed by
    // the next at 26, not 25.
    pos = body + size + (size & 1);
  }
  if (format == 0) {
    error = "no format chunk";
    return false;
  }
  if (format != 1) {
    error = "compressed WAV (format " + std::to_string(format) + "); only PCM is supported";
    return false;
  }
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate <= 0 || rate > 384000) {
    error = "unsupported layout: " + std::to_string(channels) + " channels, " + std::to_string(bits) + " bits, " +
            std::to_string(rate) + " Hz";
    return false;
  }
  if (data == nullptr) {
    error = "no data chunk";
    return false;
  }
  out.sampleRate = rate;
  out.channels = channels;
  size_t count = dataSize / static_cast<size_t>(bits / 8);
  // Drops an incomplete last frame: 10 bytes of 16-bit stereo make 5 samples, of which 4 are kept.
  count -= count % static_cast<size_t>(channels);
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    out.samples[i] = bits == 16 ? static_cast<int16_t>(U16(data + 2 * i)) : static_cast<int16_t>((int(data[i]) - 128) << 8);
  }
  return true;
}

bool ReadWavFile(const std::filesystem::path& path, WavData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ParseWav(bytes, out, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

bool WriteWavFile(const std::filesystem::path& path, const WavData& data, std::string& error) {
  if (data.channels < 1 || data.channels > 2 || data.sampleRate <= 0) {
    error = "a WAV needs 1 or 2 channels and a positive rate";
    return false;
  }
  std::vector<uint8_t> out;
  uint32_t dataBytes = static_cast<uint32_t>(data.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 8 bytes of samples give 44 here, for a file of
  // 52 bytes.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(data.channels));
  Put32(out, static_cast<uint32_t>(data.sampleRate));
  Put32(out, static_cast<uint32_t>(data.sampleRate * data.channels * 2));
  Put16(out, static_cast<uint16_t>(data.channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (int16_t s : data.samples) Put16(out, static_cast<uint16_t>(s));

  std::filesystem::path tmp = path;
  // The temporary file sits beside the target, so the rename stays within one directory.
  tmp += ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Flushing brings out buffered write errors, and also catches a file that failed to open. The
    // enclosing block closes the stream before the rename.
    if (!file.flush()) {
      error = "cannot write " + tmp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
