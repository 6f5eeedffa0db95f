// A small anti-aliased painter for interface icons: shapes are signed distance functions in
// pixels (negative inside), painted over a transparent picture and written as PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace icongen {

struct P {
  float x = 0;
  float y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};
/// "#RRGGBB" or "#RRGGBBAA".
Rgba Hex(const char* text);

/// Signed distance from a point to a shape's edge, in pixels; negative inside.
using Shape = std::function<float(P)>;

Shape Circle(P centre, float radius);
/// A box with rounded corners, from its corners and the corner radius.
Shape RoundBox(P min, P max, float radius);
/// A segment with round ends, `radius` thick on each side.
Shape Capsule(P a, P b, float radius);
/// A closed polygon (any winding, convex or not).
Shape Polygon(std::vector<P> points);
/// A polyline with round joints.
Shape Stroke(std::vector<P> points, float radius);

Shape Union(std::vector<Shape> shapes);
Shape Minus(Shape shape, Shape cut);
/// The shape grown by `by` pixels (shrunk when negative).
Shape Grow(Shape shape, float by);
/// The band `width` wide centred on the shape's edge.
Shape Ring(Shape shape, float width);
/// The shape drawn at `scale` about the origin, then moved by `offset`; mirrored left to right
/// about x = `mirrorX` first when asked.
Shape Placed(Shape shape, float scale, P offset, bool mirror = false, float mirrorX = 0);

class Raster {
 public:
  Raster(int width, int height);
  /// Paints the shape over what is there (one pixel of soft edge).
  void Fill(const Shape& shape, Rgba color);
  /// A dark rim `width` pixels round the shape, then the shape: readable on any background.
  void FillOutlined(const Shape& shape, Rgba color, float width = 4, Rgba rim = Hex("#141820C8"));
  /// Rows top first; false when the file cannot be written.
  bool WritePng(const std::string& path) const;
  int Width() const { return width; }
  int Height() const { return height; }

 private:
  int width;
  int height;
  /// Straight (not premultiplied) colour, four floats a pixel.
  std::vector<float> pixels;
};

}  // namespace icongen
