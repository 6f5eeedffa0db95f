// The WAV reader on good and broken files, and the writer's round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/WavFile.h"

namespace {

// WAV numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and is written as 40
// 1F 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters without a terminator, which is why "fmt " needs its trailing
// space.
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A WAV with the given format fields and data bytes; `dataSizeField` may lie about the size.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& data, int64_t dataSizeField = -1, bool extensible = false) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // The overall RIFF size stays 0 in every test file, so the reader must find its way by the
  // chunks and not by this field.
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "LIST");  // an unrelated chunk first, as many tools write
  // The size says 3 but four bytes follow, as RIFF chunks are padded to an even length. A reader
  // that skipped only three would look for "fmt " one byte too early.
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
  Tag(b, "fmt ");
  Put32(b, extensible ? 40 : 16);
  // 0xFFFE marks the extensible header. The real format number then moves into the first two bytes
  // of the sub-format further down.
  Put16(b, extensible ? 0xFFFE : format);
  Put16(b, channels);
  Put32(b, rate);
  // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  if (extensible) {
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the speaker mask and 16 for the
    // sub-format. With the 16 basic bytes and this size field itself, that makes the 40 announced
    // above.
    Put16(b, 22);
    Put16(b, bits);
    Put32(b, 0);
    Put16(b, format);
    b.insert(b.end(), 14, 0);
  }
  Tag(b, "data");
  // Any negative value means the true size. The parameter is 64 bits wide so that -1 stays apart
  // from every size the 32-bit field can hold.
  Put32(b, dataSizeField >= 0 ? static_cast<uint32_t>(dataSizeField) : static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// `w` is reused for all three files, so a parse has to replace the samples of the one before. The
// first file holds the extremes: 00 80 is -32768 and FF 7F is 32767, with the two channels
// interleaved.
TEST(WavFiles, ReadsPcmLayouts) {
  engine::WavData w;
  std::string error;
  ASSERT_TRUE(engine::ParseWav(MakeWav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}), w, error)) << error;
  EXPECT_EQ(w.channels, 2);
  EXPECT_EQ(w.sampleRate, 22050);
  EXPECT_EQ(w.FrameCount(), 2u);
  EXPECT_EQ(w.samples, (std::vector<int16_t>{1, -1, -32768, 32767}));

  ASSERT_TRUE(engine::ParseWav(MakeWav(1, 1, 8000, 8, {0, 128, 255}), w, error)) << error;
  // Each byte has 128 taken off and is then multiplied by 256, so 255 becomes 127 * 256 = 32512
  // and not the full 32767.
  EXPECT_EQ(w.samples, (std::vector<int16_t>{-32768, 0, 32512})) << "8-bit is unsigned, widened to 16";

  ASSERT_TRUE(engine::ParseWav(MakeWav(1, 1, 48000, 16, {0x10, 0x00}, -1, true), w, error)) << error;
  EXPECT_EQ(w.samples, (std::vector<int16_t>{16})) << "the extensible header with a PCM sub-format";
}

// The header claims 1000 bytes but five follow. They make two whole samples, 1 and 2, and the odd
// fifth byte is dropped.
TEST(WavFiles, ACutShortDataChunkKeepsWhatIsThere) {
  engine::WavData w;
  std::string error;
  ASSERT_TRUE(engine::ParseWav(MakeWav(1, 1, 8000, 16, {1, 0, 2, 0, 3}, 1000), w, error)) << error;
  EXPECT_EQ(w.samples, (std::vector<int16_t>{1, 2}));
}

// The three "unsupported layout" rows are PCM with one value out of range each: 24 bits, six
// channels and a rate of 0.
TEST(WavFiles, BrokenOrUnsupportedFilesSayWhy) {
  const std::pair<std::vector<uint8_t>, const char*> cases[] = {
      {{'R', 'I', 'F', 'F'}, "not a RIFF"},
      {MakeWav(3, 1, 8000, 32, {0, 0, 0, 0}), "compressed"},
      {MakeWav(1, 1, 8000, 24, {0, 0, 0}), "unsupported layout"},
      {MakeWav(1, 6, 8000, 16, {0, 0}), "unsupported layout"},
      {MakeWav(1, 1, 0, 16, {0, 0}), "unsupported layout"},
  };
  for (const auto& [bytes, why] : cases) {
    SCOPED_TRACE(why);
    engine::WavData w;
    std::string error;
    EXPECT_FALSE(engine::ParseWav(bytes, w, error));
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }
  std::vector<uint8_t> noData = MakeWav(1, 1, 8000, 16, {});
  // With no samples the file ends in the tag "data" and its size, so cutting 8 bytes leaves the
  // format chunk as the last one.
  noData.resize(noData.size() - 8);  // drop the data chunk header
  engine::WavData w;
  std::string error;
  EXPECT_FALSE(engine::ParseWav(noData, w, error));
  EXPECT_NE(error.find("no data chunk"), std::string::npos) << error;
  std::vector<uint8_t> badChunk = MakeWav(1, 1, 8000, 16, {0, 0});
  // Offset 16 is the low byte of the LIST size, after "RIFF", its size, "WAVE" and "LIST" at four
  // bytes each. The size goes from 3 to 255 in a 58-byte file. Unlike a short data chunk, this is
  // an error.
  badChunk[16] = 0xFF;  // the LIST chunk now claims to run far past the end
  EXPECT_FALSE(engine::ParseWav(badChunk, w, error));
  EXPECT_NE(error.find("past the end"), std::string::npos) << error;
}

// The samples include both ends of the 16-bit range, where a conversion would clip or wrap.
TEST(WavFiles, WrittenFilesReadBackTheSame) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("vexa-wav-" + std::to_string(::getpid()) + ".wav");
  engine::WavData out;
  out.sampleRate = 11025;
  out.channels = 1;
  out.samples = {0, 100, -100, 32767, -32768};
  std::string error;
  ASSERT_TRUE(engine::WriteWavFile(path, out, error)) << error;
  engine::WavData in;
  ASSERT_TRUE(engine::ReadWavFile(path, in, error)) << error;
  EXPECT_EQ(in.samples, out.samples);
  EXPECT_EQ(in.sampleRate, 11025);
  // The writer must not leave a file with the extra ".tmp" ending behind after a successful write.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::filesystem::remove(path);
  // With the file deleted, reading has to return false.
  EXPECT_FALSE(engine::ReadWavFile(path, in, error));
}

}  // namespace
