// Reads a PNG and looks at pixels by screen position (origin bottom left, like the engine);
// writes small PNGs for tests that serve or ship pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace testing_support {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

class PixelProbe {
 public:
  /// False when the file is not a readable image.
  bool Load(const std::string& path);
  int Width() const { return width; }
  int Height() const { return height; }
  /// The pixel at screen point (x right, y up from the bottom).
  Rgb At(int x, int y) const;
  Rgb At(const engine::Vec3& screenPoint) const;
  /// Average over a square of (2·radius+1) pixels around the point.
  Rgb Around(const engine::Vec3& screenPoint, int radius) const;

 private:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

/// The bytes of a PNG file of `width` x `height` pixels given as RGBA, top row first.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

/// "like green": the channel clearly dominates the other two.
inline bool Dominant(const Rgb& c, char channel, float factor = 1.3f) {
  int v = channel == 'r' ? c.r : channel == 'g' ? c.g : c.b;
  int o1 = channel == 'r' ? c.g : c.r;
  int o2 = channel == 'b' ? c.g : c.b;
  return v > 20 && v > o1 * factor && v > o2 * factor;
}

}  // namespace testing_support
