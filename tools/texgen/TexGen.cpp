// Paints the level's surface textures as tiling PNG files, light greys that the materials tint:
// concrete.png (a mottled floor with specks and a faint slab joint) and steel.png (wall panels
// with seams and rivets).
//
//   vexa_texgen <output folder>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

/// A repeatable value in [0, 1) for a lattice point, wrapped so the picture tiles.
float Hash(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

/// Smooth noise with `cells` cells across the picture, tiling.
float Noise(float u, float v, int cells, uint32_t seed) {
  const float x = u * static_cast<float>(cells);
  const float y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  const float sx = fx * fx * (3 - 2 * fx);
  const float sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(x0, y0, cells, seed);
  const float b = Hash(x0 + 1, y0, cells, seed);
  const float c = Hash(x0, y0 + 1, cells, seed);
  const float d = Hash(x0 + 1, y0 + 1, cells, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

struct Picture {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(kSize * kSize * 4), 255);
  void Set(int x, int y, float grey) {
    const auto g = static_cast<uint8_t>(std::clamp(grey, 0.0f, 1.0f) * 255.0f + 0.5f);
    uint8_t* p = &bytes[static_cast<size_t>((y * kSize + x) * 4)];
    p[0] = p[1] = p[2] = g;
    p[3] = 255;
  }
  bool Write(const std::filesystem::path& path) const {
    return stbi_write_png(path.string().c_str(), kSize, kSize, 4, bytes.data(), kSize * 4) != 0;
  }
};

Picture Concrete() {
  Picture p;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = static_cast<float>(x) / kSize;
      const float v = static_cast<float>(y) / kSize;
      float g = 0.86f + (Noise(u, v, 4, 1) - 0.5f) * 0.10f + (Noise(u, v, 16, 2) - 0.5f) * 0.07f;
      const float speck = Hash(x, y, kSize, 3);
      if (speck > 0.985f) g -= 0.18f;
      else if (speck < 0.01f) g += 0.08f;
      // The joint between slabs runs along the picture's edges, so tiles meet in a groove.
      if (x == 0 || y == 0) g -= 0.16f;
      p.Set(x, y, g);
    }
  }
  return p;
}

Picture Steel() {
  Picture p;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float u = static_cast<float>(x) / kSize;
      const float v = static_cast<float>(y) / kSize;
      // Brushed: streaks along the panel, a little mottling across it.
      float g = 0.88f + (Noise(u * 8, v, 64, 4) - 0.5f) * 0.06f + (Noise(u, v, 4, 5) - 0.5f) * 0.05f;
      // Two panels a tile, seams between them, rivets along the seams.
      const int seamY = y % (kSize / 2);
      if (x == 0 || seamY == 0) g -= 0.28f;
      else if (x == 1 || seamY == 1) g += 0.06f;
      for (int rx : {8, kSize / 2, kSize - 8}) {
        for (int ry : {6, kSize / 2 - 6, kSize / 2 + 6, kSize - 6}) {
          const float d = std::hypot(static_cast<float>(x - rx), static_cast<float>(y - ry));
          if (d < 2.2f) g = 0.62f + 0.25f * (1 - d / 2.2f);
        }
      }
      p.Set(x, y, g);
    }
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vexa_texgen <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const struct {
    const char* file;
    Picture picture;
  } pictures[] = {{"concrete.png", Concrete()}, {"steel.png", Steel()}};
  for (const auto& [file, picture] : pictures) {
    if (!picture.Write(out / file)) {
      std::fprintf(stderr, "vexa_texgen: could not write %s\n", (out / file).string().c_str());
      return 1;
    }
    std::printf("%s\n", (out / file).string().c_str());
  }
  return 0;
}
