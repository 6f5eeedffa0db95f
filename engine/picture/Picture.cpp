// Picture decoding with stb_image, and the store of pictures made at run time.
#include "engine/picture/Picture.h"

#include <stb_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/Content.h"

namespace engine {
namespace {

// Decodes image bytes into four-channel pixels and serves pictures by key from two sources. The
// key's prefix picks the path: keys that carry it are looked up in a process-wide store, others
// are checked and read from a content file. AddPicture fills the store and nothing here removes an
// entry, while LoadPicture reads and decodes a file anew on each call. Failures come back as null
// or false with a text in `error`.
constexpr std::string_view kMadePrefix = "picture:";

// The mutex guards both the counter and the map; hold it for any access to either.
struct MadePictures {
  std::mutex mutex;
  uint64_t next = 1;
  std::unordered_map<std::string, std::shared_ptr<const Picture>> byKey;
};

// A function-local static is built on first use, and C++ makes that first use thread-safe.
MadePictures& Made() {
  static MadePictures made;
  return made;
}

// Returns a shared pointer copied under the lock, so the caller can go on using the picture after
// the lock is released.
std::shared_ptr<const Picture> FindMade(const std::string& key) {
  MadePictures& made = Made();
  std::lock_guard lock(made.mutex);
  auto it = made.byKey.find(key);
  return it == made.byKey.end() ? nullptr : it->second;
}

// Content keys are relative paths inside the content folder.
bool ContentFileOf(const std::string& key, std::filesystem::path& file, std::string& error) {
  // Two dots are refused anywhere in the key, so a plain name such as "a..b.png" fails too.
  if (key.empty() || key.find("..") != std::string::npos || key.front() == '/') {
    error = "'" + key + "' is not a content key";
    return false;
  }
  file = ContentPath(key);
  std::error_code ec;
  // The error_code overload turns a file system failure into false instead of an exception.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no picture file for '" + key + "'";
    return false;
  }
  return true;
}

bool ReadContentFile(const std::string& key, std::string& bytes, std::string& error) {
  std::filesystem::path file;
  if (!ContentFileOf(key, file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the picture file of '" + key + "'";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Call this right after the stb call that failed, since stb keeps only its latest reason.
std::string NotAPicture() {
  const char* reason = stbi_failure_reason();
  return std::string("not a picture (") + (reason != nullptr ? reason : "unknown format") + ")";
}

const stbi_uc* AsBytes(std::string_view bytes) { return reinterpret_cast<const stbi_uc*>(bytes.data()); }

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Whether the compressed pixel data inflates to at most `limit` bytes and ends within the file.
bool InflatesWithin(const std::string& compressed, uint64_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  unsigned char sink[16384];
  uint64_t produced = 0;
  int status = Z_OK;
  while (status == Z_OK && produced <= limit) {
    z.next_out = sink;
    z.avail_out = sizeof(sink);
    status = inflate(&z, Z_NO_FLUSH);
    produced += sizeof(sink) - z.avail_out;
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the data ends before the stream does
  }
  inflateEnd(&z);
  return status == Z_STREAM_END && produced <= limit;
}

// stb grows its buffer to a PNG chunk's declared length before it finds the bytes missing, and
// its inflater reads past the end of the data as zeros that can repeat output without end: so
// every chunk must fit in the file, and the pixel data must inflate to no more than the
// declared size needs.
bool PngFits(std::string_view bytes, std::string& error) {
  static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;
  uint64_t limit = 0;
  std::string compressed;
  size_t pos = 8;
  while (bytes.size() - pos >= 12) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
    const size_t length = BigEndian32(p);
    if (length > bytes.size() - pos - 12) {
      error = "not a picture (a PNG chunk runs past the end of the file)";
      return false;
    }
    if (std::memcmp(p + 4, "IHDR", 4) == 0 && length >= 13) {
      const uint64_t w = BigEndian32(p + 8);
      const uint64_t h = BigEndian32(p + 12);
      static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
      const int channels = p[17] < 7 ? kChannels[p[17]] : 4;
      // Every row starts with a filter byte; an interlaced picture has up to seven passes.
      limit = (w * h * uint64_t(channels == 0 ? 4 : channels) * p[16] + 7) / 8 + 7 * (h + 1) * 2;
    } else if (std::memcmp(p + 4, "IDAT", 4) == 0) {
      compressed.append(bytes.data() + pos + 8, length);
    } else if (std::memcmp(p + 4, "IEND", 4) == 0) {
      break;
    }
    pos += 12 + length;
  }
  if (!compressed.empty() && !InflatesWithin(compressed, limit)) {
    error = "not a picture (the PNG's pixel data is broken or larger than its size)";
    return false;
  }
  return true;
}

// stb also reads PNM, PSD, PIC and HDR files, which the game does not take and whose readers
// trust a file too far (a short PNM is read past its end): those are refused by their signature.
bool IsFormatTheGameTakes(std::string_view bytes) {
  for (std::string_view other : {std::string_view("P5"), std::string_view("P6"), std::string_view("8BPS"),
                                 std::string_view("\x53\x80\xF6\x34"), std::string_view("#?")}) {
    if (bytes.substr(0, other.size()) == other) return false;
  }
  return true;
}

// stb takes lengths as int; the declared size is checked before any pixel is decoded.
bool FitsDecoder(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "no bytes";
    return false;
  }
  if (!IsFormatTheGameTakes(bytes)) {
    error = "not a picture (only PNG, JPEG, BMP, TGA and GIF files are taken)";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "too large to decode";
    return false;
  }
  int w = 0;
  int h = 0;
  int channels = 0;
  if (stbi_info_from_memory(AsBytes(bytes), static_cast<int>(bytes.size()), &w, &h, &channels) != 0 &&
      (w > kMaxPictureSide || h > kMaxPictureSide || int64_t{w} * h > kMaxPicturePixels)) {
    error = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than the game takes (at most " +
            std::to_string(kMaxPictureSide) + " a side and " + std::to_string(kMaxPicturePixels) + " pixels)";
    return false;
  }
  return PngFits(bytes, error);
}

}  // namespace

std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string& error) {
  if (!FitsDecoder(bytes, error)) return nullptr;
  int w = 0;
  int h = 0;
  int channels = 0;
  // The final 4 makes stb deliver four channels whatever the file holds; `channels` receives the
  // file's own count and must not be used for the row size.
  stbi_uc* pixels = stbi_load_from_memory(AsBytes(bytes), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    error = NotAPicture();
    return nullptr;
  }
  auto picture = std::make_shared<Picture>();
  picture->width = w;
  picture->height = h;
  const size_t row = static_cast<size_t>(w) * 4;
  picture->rgba.resize(row * static_cast<size_t>(h));
  // Files store the top row first; flip here so every texture upload can take the rows as they are.
  for (int y = 0; y < h; ++y) {
    // With three rows, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    std::memcpy(picture->rgba.data() + row * static_cast<size_t>(h - 1 - y), pixels + row * static_cast<size_t>(y), row);
  }
  stbi_image_free(pixels);
  return picture;
}

std::string AddPicture(Picture picture) { return AddPicture(std::make_shared<const Picture>(std::move(picture))); }

std::string AddPicture(std::shared_ptr<const Picture> picture) {
  VEXA_ASSERT(picture != nullptr, "AddPicture needs a picture");
  MadePictures& made = Made();
  // One lock covers both taking the number and storing the picture, so two threads cannot get the
  // same key. The first key is "picture:1".
  std::lock_guard lock(made.mutex);
  std::string key = std::string(kMadePrefix) + std::to_string(made.next++);
  made.byKey.emplace(key, std::move(picture));
  return key;
}

// Looks at the prefix alone, so a true result does not mean that the store holds the key. A key
// shorter than the prefix compares unequal.
bool IsMadePictureKey(std::string_view key) { return key.substr(0, kMadePrefix.size()) == kMadePrefix; }

std::shared_ptr<const Picture> LoadPicture(const std::string& key, std::string& error) {
  if (IsMadePictureKey(key)) {
    if (auto made = FindMade(key)) return made;
    error = "no picture was made under '" + key + "'";
    return nullptr;
  }
  std::string bytes;
  if (!ReadContentFile(key, bytes, error)) return nullptr;
  return DecodePicture(bytes, error);
}

bool PictureSize(const std::string& key, int& width, int& height, std::string& error) {
  if (IsMadePictureKey(key)) {
    auto made = FindMade(key);
    if (made == nullptr) {
      error = "no picture was made under '" + key + "'";
      return false;
    }
    width = made->width;
    height = made->height;
    return true;
  }
  // stb reads from the file only as far as the header it needs, not the whole picture.
  std::filesystem::path file;
  if (!ContentFileOf(key, file, error)) return false;
  int channels = 0;
  if (stbi_info(file.c_str(), &width, &height, &channels) == 0) {
    error = NotAPicture();
    return false;
  }
  return true;
}

}  // namespace engine
