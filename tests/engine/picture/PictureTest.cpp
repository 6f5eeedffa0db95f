// Pictures from bytes and from content files: rows come out bottom first, broken input is refused
// with a reason, and pictures made at run time are found by their key.
#include <gtest/gtest.h>

#include "engine/core/Content.h"
#include "engine/picture/Picture.h"
#include "tests/support/PixelProbe.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::EncodePng;
using testing_support::TempFolder;

// 2 x 2: red, green on the top row; blue, white below.
const std::vector<uint8_t> kTopFirst = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// The two rows must trade places as whole rows while pixels keep their order from left to right:
// red, green, blue, white goes in and blue, white, red, green comes out. A picture turned by 180
// degrees would begin with white and fail.
TEST(Picture, DecodedRowsComeBottomFirst) {
  std::string error;
  auto picture = engine::DecodePicture(EncodePng(2, 2, kTopFirst), error);
  ASSERT_NE(picture, nullptr) << error;
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  const std::vector<uint8_t> bottomFirst = {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255};
  EXPECT_EQ(picture->rgba, bottomFirst);
}

TEST(Picture, BytesThatAreNotAPictureAreRefusedWithAReason) {
  const std::string png = EncodePng(2, 2, kTopFirst);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"truncated", png.substr(0, png.size() / 2)},
      // Found by fuzzing: the decoder's PNM reader, which the game does not use, read past the end.
      {"a short PNM file", "P5555 55\n55554*5\x89PNG\r\n5554=\r"},
      {"an HDR file", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(engine::DecodePicture(c.bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Big-endian 32 bits at `pos`, as PNG stores its lengths and sizes.
void PutBigEndian(std::string& bytes, size_t pos, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[pos + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

TEST(Picture, WhatAFileDeclaresCannotMakeTheDecoderAllocateBeyondTheBounds) {
  const std::string png = EncodePng(2, 2, kTopFirst);
  const size_t ihdr = 8;  // the first chunk: length, "IHDR", width, height ...
  const size_t idat = ihdr + 12 + 13;
  ASSERT_EQ(png.substr(ihdr + 4, 4), "IHDR");
  ASSERT_EQ(png.substr(idat + 4, 4), "IDAT");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Found by fuzzing: a chunk declaring 2 GB made the decoder allocate it before finding it missing.
  std::string longChunk = png;
  PutBigEndian(longChunk, idat, 0x7F000000);
  std::string huge = png;
  PutBigEndian(huge, ihdr + 8, 5000);
  PutBigEndian(huge, ihdr + 12, 5000);
  std::string wide = png;
  PutBigEndian(wide, ihdr + 8, engine::kMaxPictureSide + 1);
  PutBigEndian(wide, ihdr + 12, 1);
  // Found by fuzzing: compressed data cut short, which the decoder went on reading as zeros that
  // repeated output until it had allocated 2 GB.
  const std::string cutStream(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x40\x00\x00\x00\x0d"
      "\x08\x06\x00\x00\x00\xa2\x9d\x7e\x84\x00\x00\x00\x46\x49\x44\x41\x54\xff\xd8\x40\x80\x00\x01\x02"
      "\x04\x08\x10\x20\x40\x7b\xac\xc0\xa2\x2b\xe7\x52\x65\x9f\x0a\x01\x02\x04\x08\x10\x20\x40\x80\x00"
      "\x01\x02\x04\x08\x10\x20\x40\x80\x00\x01\x02\x04\x08\x10\x20\x40\x80\x00\x01\x02\x04\x08\x10\x20"
      "\xe0\x7a\xc0\x02\xa3\x60\x39\x1e\x41\x91\xa9\xcc\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x82\x49"
      "\x44\x41\x54",
      123);
  const Case cases[] = {
      {"a chunk longer than the file", longChunk, "runs past the end"},
      {"compressed data that never ends", cutStream, "pixel data is broken"},
      {"a declared size beyond the pixel bound", huge, "larger than the game takes"},
      {"a side beyond the bound", wide, "larger than the game takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(engine::DecodePicture(c.bytes, error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Picture, ContentFilesAndMadePicturesAreFoundByKey) {
  TempFolder content;
  engine::SetContentDir(content.path);
  std::filesystem::create_directories(content / "ui");
  TempFolder::Write(content / "ui/dot.png", EncodePng(2, 2, kTopFirst));
  TempFolder::Write(content / "ui/broken.png", "nope");

  std::string error;
  auto file = engine::LoadPicture("ui/dot.png", error);
  ASSERT_NE(file, nullptr) << error;
  int w = 0;
  int h = 0;
  EXPECT_TRUE(engine::PictureSize("ui/dot.png", w, h, error));
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);

  // Three pixels of four bytes each make the 12 bytes, all set to 200.
  engine::Picture wide{3, 1, std::vector<uint8_t>(12, 200)};
  const std::string key = engine::AddPicture(wide);
  EXPECT_TRUE(engine::IsMadePictureKey(key));
  // Pictures are not shared by content: adding the same pixels twice must still give two keys.
  EXPECT_NE(engine::AddPicture(wide), key) << "every picture made gets a key of its own";
  auto made = engine::LoadPicture(key, error);
  ASSERT_NE(made, nullptr) << error;
  EXPECT_EQ(made->rgba, wide.rgba);
  EXPECT_TRUE(engine::PictureSize(key, w, h, error));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);

  // In turn: a file that exists but is no picture, a file that is not there, a path that climbs
  // out of the content folder, an absolute path, and a name shaped like a key that belongs to no
  // picture.
  for (const char* bad : {"ui/broken.png", "ui/missing.png", "../outside.png", "/etc/passwd", "picture:999999"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_EQ(engine::LoadPicture(bad, error), nullptr);
    EXPECT_FALSE(engine::PictureSize(bad, w, h, error));
    EXPECT_FALSE(error.empty());
  }
  // The content folder is a setting of the whole process, so it is put back for the tests that run
  // after this one.
  engine::SetContentDir({});
}

}  // namespace
