// Interface drawing with one streamed vertex buffer, batched by texture in draw order.
#include "engine/ui/detail/UiPainter.h"

#include <GL/glew.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/picture/Picture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine::detail {
namespace {

// Turns the draw list into textured triangles. Draw sets the GL state and walks the items;
// DrawImage and DrawText choose a texture with Use and append vertices through Quad and Triangle.
// Use flushes the waiting batch whenever the texture or the glyph mode changes, so drawing order
// is kept while neighbours with the same texture share a call. Text comes from one glyph atlas
// built in the constructor, and pictures are loaded on first use and kept until the painter is
// destroyed. A GL context must be current throughout.
constexpr int kAtlasSize = 1024;
/// Em size the glyphs are rasterised at; drawn text scales from it.
constexpr float kAtlasEm = 48;
// The two ranges lie one after the other in the packed table: codes 32 to 126 take entries 0 to
// 94, and codes 160 to 383 take entries 95 to 318.
constexpr int kAsciiFirst = 32;
constexpr int kAsciiCount = 95;
constexpr int kLatinFirst = 160;
constexpr int kLatinCount = 224;

// Positions arrive in pixels from the bottom left: x = 960 on a screen 1920 wide becomes 0 in clip
// space. No y flip is needed.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has only a red channel, which is used as coverage for the vertex alpha; pictures are
// multiplied by the colour.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uGlyphs;
out vec4 outColor;
void main() {
  vec4 t = texture(uTex, vUv);
  outColor = uGlyphs == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Returns the shader even when it did not compile; the caller learns of that only through the
// error text, which is left alone on success.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
  unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("interface shader: ") + log;
  }
  return s;
}

// 'A' (65) gives 33 and code 233 gives 95 + 233 - 160 = 168. Anything outside both ranges is drawn
// as a question mark, so the index is always inside the table.
int GlyphIndex(char32_t cp) {
  if (cp >= kAsciiFirst && cp < kAsciiFirst + kAsciiCount) return static_cast<int>(cp) - kAsciiFirst;
  if (cp >= kLatinFirst && cp < kLatinFirst + kLatinCount) return kAsciiCount + static_cast<int>(cp) - kLatinFirst;
  return '?' - kAsciiFirst;
}

}  // namespace

UiPainter::UiPainter() {
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertex, error);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  int linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // A compile message is kept, since it explains the failed link better.
  if (linked == 0 && error.empty()) error = "interface shader did not link";
  uScreen = glGetUniformLocation(program, "uScreen");
  uGlyphs = glGetUniformLocation(program, "uGlyphs");

  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  // The attribute pointers refer to the buffer bound at this moment, so the buffer has to be bound
  // before these calls.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  // One white pixel times the vertex colour gives a plain fill, so untextured images use the same
  // shader path.
  const unsigned char px[4] = {255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // This leaves the error text empty: images are still drawn, and DrawText returns early without
  // an atlas.
  if (!BuildAtlas()) log::Error("ui", "no glyph atlas: interface text is not drawn");
}

UiPainter::~UiPainter() {
  for (auto& [key, tex] : textures) {
    if (tex != 0) glDeleteTextures(1, &tex);
  }
  if (atlas != 0) glDeleteTextures(1, &atlas);
  if (white != 0) glDeleteTextures(1, &white);
  if (vbo != 0) glDeleteBuffers(1, &vbo);
  if (vao != 0) glDeleteVertexArrays(1, &vao);
  if (program != 0) glDeleteProgram(program);
}

bool UiPainter::BuildAtlas() {
  font = Font::Default();
  if (!font) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize);
  // Zeroed first, so an entry the packer leaves unwritten has an empty box, which DrawText skips.
  packed.assign(kAsciiCount + kLatinCount, stbtt_packedchar{});
  stbtt_pack_context pc;
  // One pixel of padding keeps linear filtering from picking up the neighbouring glyph.
  if (stbtt_PackBegin(&pc, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr) == 0) return false;
  stbtt_PackSetOversampling(&pc, 1, 1);
  stbtt_pack_range ranges[2] = {};
  // The macro makes the size mean the em square, which is what lets DrawText scale by g.size /
  // kAtlasEm.
  ranges[0].font_size = STBTT_POINT_SIZE(kAtlasEm);
  ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = packed.data();
  ranges[1].font_size = STBTT_POINT_SIZE(kAtlasEm);
  ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
  ranges[1].num_chars = kLatinCount;
  ranges[1].chardata_for_range = packed.data() + kAsciiCount;
  const stbtt_fontinfo& info = font->Info();
  int ok = stbtt_PackFontRanges(&pc, info.data, info.fontstart, ranges, 2);
  stbtt_PackEnd(&pc);
  if (ok == 0) log::Warn("ui", "some glyphs did not fit the atlas");
  glGenTextures(1, &atlas);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Back to GL's default, as the alignment is global state that later uploads would inherit.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return true;
}

// A picture that cannot be read is stored as 0, so it is tried and reported once and not every
// frame. Loading in the middle of a batch is fine because Flush binds its own texture.
unsigned UiPainter::TextureFor(const std::string& key) {
  auto it = textures.find(key);
  if (it != textures.end()) return it->second;
  unsigned tex = 0;
  std::string error;
  if (auto picture = LoadPicture(key, error)) {
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    log::Warn("ui", "picture '{}' cannot be read ({}); drawn as plain colour", key, error);
  }
  textures[key] = tex;
  return tex;
}

// The flush must come before the new values are stored, since the waiting vertices belong to the
// old texture. Images using A, A, B, A end up in three draw calls.
void UiPainter::Use(unsigned texture, bool glyphs) {
  if (texture == batchTexture && glyphs == batchGlyphs) return;
  Flush();
  batchTexture = texture;
  batchGlyphs = glyphs;
}

void UiPainter::Flush() {
  if (batch.empty()) return;
  glBindTexture(GL_TEXTURE_2D, batchTexture);
  glUniform1i(uGlyphs, batchGlyphs ? 1 : 0);
  // Allocates fresh storage on each flush, so the driver need not wait for earlier draws that
  // still read the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
  batch.clear();
}

void UiPainter::Triangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec4 color) {
  batch.push_back({p0, uv0, color});
  batch.push_back({p1, uv1, color});
  batch.push_back({p2, uv2, color});
}

void UiPainter::Quad(Vec2 a, Vec2 b, Vec2 uvA, Vec2 uvB, Vec4 color) {
  Triangle(a, {b.x, a.y}, b, uvA, {uvB.x, uvA.y}, uvB, color);
  Triangle(a, b, {a.x, b.y}, uvA, uvB, {uvA.x, uvB.y}, color);
  ++quads;
}

void UiPainter::DrawImage(Image& image, const UiDrawItem& item) {
  UiRect* rect = image.Rect();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) return;
  RectBox r = rect->ScreenRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  Color c = image.color * image.tint;
  c.a *= item.groupAlpha;
  if (c.a <= 0) return;
  unsigned tex = image.sprite.empty() ? 0 : TextureFor(image.sprite);
  // A camera's texture replaces the sprite when a provider is set; a result of 0 falls back to
  // white below.
  if (const auto* shot = dynamic_cast<const CameraImage*>(&image); shot != nullptr && cameraTexture) {
    tex = cameraTexture(*shot);
  }
  Use(tex != 0 ? tex : white, false);
  // Texture coordinates refer to the full rectangle, so a partial fill crops the picture instead
  // of squeezing it.
  auto uvOf = [&](Vec2 p) { return (p - r.min) / r.Size(); };
  if (image.fillMethod == FillMethod::Radial360) {
    float start = 0;
    float sweep = 0;
    image.RadialSpan(start, sweep);
    if (sweep <= 0) return;
    Vec2 centre = r.Center();
    Vec2 half = r.Size() * 0.5f;
    // Points on the rectangle's edge at clockwise angles from twelve o'clock, with the corners
    // added so the fan covers them.
    std::vector<float> angles;
    for (float a = 0; a < sweep; a += 10) angles.push_back(start + a);
    // A square has its first corner at 45 degrees; a rectangle twice as wide as high has it at
    // about 63.4.
    float cornerA = glm::degrees(std::atan2(half.x, half.y));
    for (float corner : {cornerA, 180 - cornerA, 180 + cornerA, 360 - cornerA}) {
      // The sweep may run past 360: from 270 over 180 degrees it ends at 450, and the corner at 45
      // is found as 405.
      for (float k : {0.0f, 360.0f}) {
        float a = corner + k;
        if (a > start && a < start + sweep) angles.push_back(a);
      }
    }
    angles.push_back(start + sweep);
    // Corners were appended after the regular steps, and the fan needs its points in order.
    std::sort(angles.begin(), angles.end());
    // Follows the ray from the centre to whichever side it meets first. Sine for x and cosine for
    // y make 0 point up and angles run clockwise. The huge value stands in for a side the ray runs
    // parallel to, avoiding a division by zero.
    auto edge = [&](float degrees) {
      float rad = glm::radians(degrees);
      Vec2 d(std::sin(rad), std::cos(rad));
      float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
      float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
      return centre + d * std::min(tx, ty);
    };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
      Vec2 p1 = edge(angles[i]);
      Vec2 p2 = edge(angles[i + 1]);
      Triangle(centre, p1, p2, uvOf(centre), uvOf(p1), uvOf(p2), c);
    }
    // The whole fan counts as one quad.
    ++quads;
    return;
  }
  RectBox f = image.FilledRect(r);
  if (f.Width() <= 0 || f.Height() <= 0) return;
  Quad(f.min, f.max, uvOf(f.min), uvOf(f.max), c);
}

void UiPainter::DrawText(Text& text, const UiDrawItem& item) {
  if (atlas == 0 || text.text.empty()) return;
  UiRect* rect = text.Rect();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) return;
  const TextLayoutResult& layout = text.Layout();
  const RectBox& r = rect->CanvasRect();
  Vec2 s = rect->WorldScale();
  float toPixels = rect->LaidOutCanvas()->Scale();
  float alpha = text.color.a * text.tint.a * item.groupAlpha;
  if (alpha <= 0) return;
  Use(atlas, true);
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.codepoint == U' ') continue;
    const stbtt_packedchar& pc = packed[static_cast<size_t>(GlyphIndex(g.codepoint))];
    if (pc.x1 <= pc.x0) continue;
    // Text of size 24 uses the 48 atlas at a factor of 0.5.
    float k = g.size / kAtlasEm;
    float left = g.x + pc.xoff * k;
    float right = g.x + pc.xoff2 * k;
    float top = g.baseline + pc.yoff * k;
    float bottom = g.baseline + pc.yoff2 * k;
    // Glyph positions run down from the top of the rectangle while the canvas runs up, so y is
    // subtracted from the top edge before scaling to pixels.
    Vec2 a((r.min.x + left * s.x) * toPixels, (r.max.y - bottom * s.y) * toPixels);
    Vec2 b((r.min.x + right * s.x) * toPixels, (r.max.y - top * s.y) * toPixels);
    // The atlas stores the top of a glyph in its lower rows, so the bottom corner takes y1 and the
    // top corner y0.
    Vec2 uvA(pc.x0 / static_cast<float>(kAtlasSize), pc.y1 / static_cast<float>(kAtlasSize));
    Vec2 uvB(pc.x1 / static_cast<float>(kAtlasSize), pc.y0 / static_cast<float>(kAtlasSize));
    Color c = g.color * Color(text.tint.r, text.tint.g, text.tint.b, 1);
    c.a *= alpha;
    Quad(a, b, uvA, uvB, c);
  }
}

// Returns the number of quads queued, or 0 without touching GL state when the list is empty or the
// shader failed.
int UiPainter::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
  quads = 0;
  if (items.empty() || !error.empty()) return 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is blended separately so the target's own alpha adds up as coverage: half-transparent
  // over empty gives 0.5, not 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program);
  glUniform2f(uScreen, static_cast<float>(width), static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // Matches the first Use against a known state; the batch itself is empty, as the last Draw ended
  // with a flush.
  batchTexture = white;
  batchGlyphs = false;
  for (const UiDrawItem& item : items) {
    if (auto* image = dynamic_cast<Image*>(item.graphic)) {
      DrawImage(*image, item);
    } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
      DrawText(*text, item);
    }
  }
  // The last batch is still waiting and needs the program and vertex array that are bound now.
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  return quads;
}

}  // namespace engine::detail
