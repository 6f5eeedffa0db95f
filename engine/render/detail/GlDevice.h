// GL objects the renderer keeps: shader programs, uploaded meshes, textures, the font atlas,
// framebuffers. Only the renderer's own files include this. Main thread, with the context current.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine::detail {

struct GpuMesh {
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ibo = 0;
};

/// A framebuffer with a colour target (a texture when `sampled`) and a depth buffer.
struct RenderTarget {
  unsigned fbo = 0;
  unsigned color = 0;
  unsigned depth = 0;
  int width = 0;
  int height = 0;
  bool sampled = false;
};

struct SpriteVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

struct Glyph {
  float x0, y0, x1, y1;  // quad in pixels, y down from the baseline
  float s0, t0, s1, t1;  // atlas coordinates
  float advance;
};

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  /// Empty when every program compiled; else what failed.
  const std::string& Error() const { return error; }

  const GpuMesh& Upload(const MeshPtr& mesh);
  /// The GL texture for a content key, loaded once; 0 when it cannot be read.
  unsigned Texture(const std::string& key);
  unsigned WhiteTexture() const { return white; }
  unsigned DotTexture() const { return dot; }

  /// The font atlas (one channel) and its glyphs for codes 32..126; `lineHeight` in atlas pixels.
  unsigned FontTexture() const { return fontTexture; }
  const Glyph* FindGlyph(char c) const;
  float FontLineHeight() const { return fontPixelHeight; }

  void EnsureTarget(RenderTarget& target, int width, int height, bool sampled);
  static void DestroyTarget(RenderTarget& target);
  /// The shadow map (depth texture) of the given size, made or remade as needed.
  unsigned EnsureShadowMap(int size);
  unsigned ShadowFbo() const { return shadowFbo; }

  /// Streams sprite triangles (three vertices each) and draws them.
  void DrawSprites(const std::vector<SpriteVertex>& vertices);

  unsigned litProgram = 0;
  unsigned spriteProgram = 0;
  unsigned depthProgram = 0;

 private:
  void LoadFont();

  std::string error;
  std::map<const Mesh*, std::pair<MeshPtr, GpuMesh>> meshes;
  std::map<std::string, unsigned> textures;
  unsigned white = 0;
  unsigned dot = 0;
  unsigned fontTexture = 0;
  float fontPixelHeight = 48;
  std::vector<Glyph> glyphs;
  unsigned shadowFbo = 0;
  unsigned shadowTexture = 0;
  int shadowSize = 0;
  unsigned spriteVao = 0;
  unsigned spriteVbo = 0;
};

/// Looks up a uniform of the program in use.
int Uniform(unsigned program, const char* name);

}  // namespace engine::detail
