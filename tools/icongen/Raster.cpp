// The painter's shapes and its PNG output.
#include "Raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace icongen {
namespace {

// Shapes are functions from a point to a signed distance in pixels, negative inside and zero on
// the edge. The builders return closures that can be combined, and nothing is computed until
// Raster::Fill samples them at each pixel. Fill blends over what is already there, so the order of
// calls is the order of layers, and WritePng turns the result into bytes.
float Length(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }

float SegmentDistance(P p, P a, P b) {
  const P pa = p - a;
  const P ba = b - a;
  const float len2 = Dot(ba, ba);
  // Clamping keeps the nearest point on the segment: from (0,0) to (10,0), the point (13,4) gets t
  // = 1 and distance 5. A segment of no length uses its start, which avoids dividing by zero.
  const float t = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * t);
}

int Hex2(const char* s) {
  auto digit = [](char c) { return c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0'; };
  return digit(s[0]) * 16 + digit(s[1]);
}

}  // namespace

// Needs six or eight hex digits after the optional #; with six the colour is opaque.
Rgba Hex(const char* text) {
  const char* s = text[0] == '#' ? text + 1 : text;
  const size_t n = std::char_traits<char>::length(s);
  Rgba c;
  c.r = static_cast<float>(Hex2(s)) / 255.0f;
  c.g = static_cast<float>(Hex2(s + 2)) / 255.0f;
  c.b = static_cast<float>(Hex2(s + 4)) / 255.0f;
  c.a = n >= 8 ? static_cast<float>(Hex2(s + 6)) / 255.0f : 1.0f;
  return c;
}

Shape Circle(P centre, float radius) {
  return [=](P p) { return Length(p - centre) - radius; };
}

Shape RoundBox(P min, P max, float radius) {
  const P centre = (min + max) * 0.5f;
  const P half = (max - min) * 0.5f;
  return [=](P p) {
    // min and max are the outer bounds, rounding included. For (0,0) to (20,10) with radius 2, the
    // point (20,5) gives d = (2,-3) and 2 + 0 - 2 = 0, on the edge.
    const P d{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    const P outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
  };
}

Shape Capsule(P a, P b, float radius) {
  return [=](P p) { return SegmentDistance(p, a, b) - radius; };
}

Shape Polygon(std::vector<P> points) {
  return [pts = std::move(points)](P p) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j starts at the last point, which closes the outline. A horizontal edge fails the first test
    // below, so the division never meets a zero height.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      nearest = std::min(nearest, SegmentDistance(p, pts[j], pts[i]));
      // Crossings of a ray towards +x decide inside (even-odd).
      if ((pts[i].y > p.y) != (pts[j].y > p.y) &&
          p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
        inside = !inside;
      }
    }
    return inside ? -nearest : nearest;
  };
}

Shape Stroke(std::vector<P> points, float radius) {
  return [pts = std::move(points), radius](P p) {
    float nearest = std::numeric_limits<float>::max();
    // Unlike Polygon, the line stays open; fewer than two points draw nothing.
    for (size_t i = 1; i < pts.size(); ++i) nearest = std::min(nearest, SegmentDistance(p, pts[i - 1], pts[i]));
    return nearest - radius;
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [all = std::move(shapes)](P p) {
    float d = std::numeric_limits<float>::max();
    for (const Shape& s : all) d = std::min(d, s(p));
    return d;
  };
}

Shape Minus(Shape shape, Shape cut) {
  return [=](P p) { return std::max(shape(p), -cut(p)); };
}

Shape Grow(Shape shape, float by) {
  return [=](P p) { return shape(p) - by; };
}

Shape Ring(Shape shape, float width) {
  // The band is centred on the edge: a circle of 62 with width 7 covers 58.5 to 65.5.
  return [=](P p) { return std::abs(shape(p)) - width / 2; };
}

Shape Placed(Shape shape, float scale, P offset, bool mirror, float mirrorX) {
  return [=](P p) {
    // Maps the point back into the shape's own coordinates, so mirrorX is in those too.
    // Multiplying the result by scale turns it back into output pixels and keeps the soft edge one
    // pixel wide.
    P local = (p - offset) * (1.0f / scale);
    if (mirror) local.x = 2 * mirrorX - local.x;
    return shape(local) * scale;
  };
}

Raster::Raster(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Raster::Fill(const Shape& shape, Rgba color) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel centres; a distance of half a pixel either way is the soft edge.
      const float coverage = std::clamp(0.5f - shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 0.0f, 1.0f);
      const float a = color.a * coverage;
      if (a <= 0) continue;
      float* px = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      const float out = a + px[3] * (1 - a);
      for (int c = 0; c < 3; ++c) {
        const float src = c == 0 ? color.r : c == 1 ? color.g : color.b;
        // Colours are stored without alpha multiplied in, hence the division by the new alpha.
        px[c] = out > 0 ? (src * a + px[c] * px[3] * (1 - a)) / out : 0;
      }
      px[3] = out;
    }
  }
}

void Raster::FillOutlined(const Shape& shape, Rgba color, float width, Rgba rim) {
  // The rim goes first and under the whole shape, so a translucent colour would show it.
  Fill(Grow(shape, width), rim);
  Fill(shape, color);
}

bool Raster::WritePng(const std::string& path) const {
  std::vector<uint8_t> bytes(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Rounds to nearest: 0.5 becomes 128.
    bytes[i] = static_cast<uint8_t>(std::lround(std::clamp(pixels[i], 0.0f, 1.0f) * 255.0f));
  }
  return stbi_write_png(path.c_str(), width, height, 4, bytes.data(), width * 4) != 0;
}

}  // namespace icongen
