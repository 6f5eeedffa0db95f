// PNG loading for pixel checks.
#include "tests/support/PixelProbe.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace testing_support {

// Loads an image as packed RGB, top row first, and answers lookups by screen points whose y grows
// upwards. The other lookups go through the integer At, which clamps and flips. Load has to
// succeed first, since lookups index its buffer.
bool PixelProbe::Load(const std::string& path) {
  int n = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 3);
  if (data == nullptr) return false;
  pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  stbi_image_free(data);
  return true;
}

Rgb PixelProbe::At(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  // Flips y: in an image 4 wide and 3 high, point (1, 0) lies in stored row 2, at byte (2 * 4 + 1)
  // * 3 = 27.
  size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

Rgb PixelProbe::At(const engine::Vec3& p) const {
  return At(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

Rgb PixelProbe::Around(const engine::Vec3& p, int radius) const {
  int cx = static_cast<int>(std::lround(p.x));
  int cy = static_cast<int>(std::lround(p.y));
  Rgb sum;
  int count = 0;
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      // Points outside the image repeat its edge pixels, so count stays (2 * radius + 1) squared.
      Rgb c = At(x, y);
      sum.r += c.r;
      sum.g += c.g;
      sum.b += c.b;
      ++count;
    }
  }
  return {sum.r / count, sum.g / count, sum.b / count};
}

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string bytes;
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4);
  return bytes;
}

}  // namespace testing_support
