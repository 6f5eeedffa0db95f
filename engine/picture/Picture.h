// Pictures as pixels. A picture key is a content file ("ui/button.png") or a picture made at
// run time from bytes (a download) and kept under a key of its own ("picture:3"); images,
// materials and the renderers take either kind, so code that draws never asks which it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  /// Four bytes a pixel, red first; the bottom row first, as textures want them.
  std::vector<uint8_t> rgba;
};

/// The largest picture the game decodes: a side of at most kMaxPictureSide and at most
/// kMaxPicturePixels pixels (64 MB of RGBA), as the file declares it; a larger one is refused
/// before anything is decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;

/// Decodes the bytes of a PNG, JPEG, BMP, TGA or GIF file; null with `error` set otherwise.
std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string& error);

/// Any thread. Keeps `picture` for the rest of the run and gives the key that names it.
std::string AddPicture(Picture picture);
std::string AddPicture(std::shared_ptr<const Picture> picture);
/// Whether `key` names a picture made at run time (kept or not).
bool IsMadePictureKey(std::string_view key);

/// The picture of `key`, read from its content file each call; null with `error` set when there
/// is no such picture or the file is not one. Any thread.
std::shared_ptr<const Picture> LoadPicture(const std::string& key, std::string& error);
/// Width and height of the picture of `key` without decoding its pixels; false with `error`.
bool PictureSize(const std::string& key, int& width, int& height, std::string& error);

}  // namespace engine
