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
  PutBigEndian(huge, ihdr + 8, 100000);
  PutBigEndian(huge, ihdr + 12, 100000);
  std::string wide = png;
  PutBigEndian(wide, ihdr + 8, engine::kMaxPictureSide + 1);
  PutBigEndian(wide, ihdr + 12, 1);
  const Case cases[] = {
      {"a chunk longer than the file", longChunk, "runs past the end"},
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

  engine::Picture wide{3, 1, std::vector<uint8_t>(12, 200)};
  const std::string key = engine::AddPicture(wide);
  EXPECT_TRUE(engine::IsMadePictureKey(key));
  EXPECT_NE(engine::AddPicture(wide), key) << "every picture made gets a key of its own";
  auto made = engine::LoadPicture(key, error);
  ASSERT_NE(made, nullptr) << error;
  EXPECT_EQ(made->rgba, wide.rgba);
  EXPECT_TRUE(engine::PictureSize(key, w, h, error));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);

  for (const char* bad : {"ui/broken.png", "ui/missing.png", "../outside.png", "/etc/passwd", "picture:999999"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_EQ(engine::LoadPicture(bad, error), nullptr);
    EXPECT_FALSE(engine::PictureSize(bad, w, h, error));
    EXPECT_FALSE(error.empty());
  }
  engine::SetContentDir({});
}

}  // namespace
