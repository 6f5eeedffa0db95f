// GL drawing of the interface: coloured and pictured quads, fills, and text from a glyph atlas
// packed from the interface font. Only UiRenderer uses it. Main thread, context current.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"

#include <stb_truetype.h>

namespace engine {
class Font;
class Image;
class CameraImage;
class Text;
}  // namespace engine

namespace engine::detail {

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  const std::string& Error() const { return error; }
  /// Draws the graphics in order; returns the number of quads.
  int Draw(const std::vector<UiDrawItem>& items, int width, int height);
  /// The texture a camera image shows (0: none yet); set by the owner.
  std::function<unsigned(const CameraImage&)> cameraTexture;

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
  };
  void Flush();
  void Use(unsigned texture, bool glyphs);
  void Quad(Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, Vec4 color);
  void Triangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec4 color);
  void DrawImage(Image& image, const UiDrawItem& item);
  void DrawText(Text& text, const UiDrawItem& item);
  unsigned TextureFor(const std::string& key);
  bool BuildAtlas();

  std::string error;
  unsigned program = 0;
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned white = 0;
  unsigned atlas = 0;
  int uScreen = -1;
  int uGlyphs = -1;
  std::shared_ptr<Font> font;
  std::vector<stbtt_packedchar> packed;
  std::map<std::string, unsigned> textures;
  std::vector<Vertex> batch;
  unsigned batchTexture = 0;
  bool batchGlyphs = false;
  int quads = 0;
};

}  // namespace engine::detail
