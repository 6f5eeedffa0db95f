// Shader compilation, uploads, textures, the font atlas and framebuffers.
#include "engine/render/detail/GlDevice.h"

#include <GL/glew.h>
#include <stb_truetype.h>

#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/picture/Picture.h"
#include "engine/render/detail/Shaders.h"

namespace engine::detail {

namespace {

// Creates and owns the GL objects that the frame drawing uses. The constructor links the programs,
// makes the fallback textures and the sprite vertex layout, and bakes the font, so a GL context
// must be current from then until the destructor has run. Meshes and textures are uploaded on
// first request and cached for the device's lifetime, while the shadow map is remade when its size
// changes. Render targets are built and freed here but belong to the caller. Shader failures
// collect in the error string; texture, font and framebuffer problems go to the log.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns the shader name even when compiling fails. The message is appended, not assigned, so one
// error string can gather the failures of several shaders and programs.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error += std::string("shader compile failed: ") + log;
  }
  return shader;
}

// Hands back a program name even when linking failed, so success has to be judged by the error
// string.
unsigned Link(const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error += std::string("program link failed: ") + log;
  }
  // Shaders attached to a program are just marked for deletion and go away together with it.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

// Leaves the new texture bound on the active texture unit.
unsigned MakeTexture(int w, int h, GLenum format, const void* pixels, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // With the default alignment of 4, a one-channel row 5 pixels wide would be read as 8 bytes; 1
  // means tightly packed rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  // A mipmap filter on a texture without mipmaps makes it incomplete, so the filter has to follow
  // the flag.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The smaller levels are computed from level 0, so this must come after the upload.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

}  // namespace

// Gives -1 for a name that is not an active uniform, and glUniform calls silently ignore that
// location.
int Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

GlDevice::GlDevice() {
  litProgram = Link(kLitVertex, kLitFragment, error);
  spriteProgram = Link(kSpriteVertex, kSpriteFragment, error);
  depthProgram = Link(kDepthVertex, kDepthFragment, error);
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  white = MakeTexture(1, 1, GL_RGBA, whitePixel, false);
  constexpr int kDot = 32;
  std::vector<uint8_t> dotPixels(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y) {
    for (int x = 0; x < kDot; ++x) {
      // Maps pixel centres to -1..1: x = 0 gives -0.96875 and x = 16 gives 0.03125.
      float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
      float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &dotPixels[static_cast<size_t>((y * kDot + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // The factor 1.6 with the clamp keeps the dot solid up to 0.375 of its radius, after which
      // alpha falls to 0 at the rim. Only alpha varies; the colour stays white so that tints come
      // through.
      p[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, a * 1.6f) * 255));
    }
  }
  dot = MakeTexture(kDot, kDot, GL_RGBA, dotPixels.data(), false);
  glGenVertexArrays(1, &spriteVao);
  glGenBuffers(1, &spriteVbo);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  glEnableVertexAttribArray(0);
  // The vertex array records this layout together with the buffer bound now, so DrawSprites can
  // refill that buffer without describing it again. Locations 0, 1 and 2 must agree with the
  // sprite shader's inputs.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  LoadFont();
}

GlDevice::~GlDevice() {
  for (auto& [key, entry] : meshes) {
    glDeleteVertexArrays(1, &entry.second.vao);
    glDeleteBuffers(1, &entry.second.vbo);
    glDeleteBuffers(1, &entry.second.ibo);
  }
  // Failed loads are cached as 0, which glDeleteTextures ignores.
  for (auto& [key, t] : textures) glDeleteTextures(1, &t);
  glDeleteTextures(1, &white);
  glDeleteTextures(1, &dot);
  if (fontTexture != 0) glDeleteTextures(1, &fontTexture);
  if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
  if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
  glDeleteVertexArrays(1, &spriteVao);
  glDeleteBuffers(1, &spriteVbo);
  glDeleteProgram(litProgram);
  glDeleteProgram(spriteProgram);
  glDeleteProgram(depthProgram);
}

// Uploads a mesh once and finds it again by address, so later changes to its vertices or indices
// do not reach the GPU. The returned reference stays valid as more meshes are added, because
// std::map does not move its entries.
const GpuMesh& GlDevice::Upload(const MeshPtr& mesh) {
  auto it = meshes.find(mesh.get());
  if (it != meshes.end()) return it->second.second;
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  // The index buffer binding is recorded in the bound vertex array, which is why DrawMesh needs to
  // bind nothing but the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Unbinding keeps later index buffer binds from altering this mesh's vertex array.
  glBindVertexArray(0);
  // The MeshPtr stored beside the GL names holds on to the mesh while its address serves as the
  // key.
  return meshes.emplace(mesh.get(), std::make_pair(mesh, g)).first->second.second;
}

unsigned GlDevice::Texture(const std::string& key) {
  auto it = textures.find(key);
  if (it != textures.end()) return it->second;
  unsigned t = 0;
  // This local hides the member of the same name, so a bad picture does not make Error() report a
  // shader failure.
  std::string error;
  if (auto picture = LoadPicture(key, error)) {
    t = MakeTexture(picture->width, picture->height, GL_RGBA, picture->rgba.data(), true);
  } else {
    log::Error("render", "texture '{}' cannot be loaded: {}", key, error);
  }
  // A failure is stored too: the file is not tried again and the message is logged once, not every
  // frame.
  textures[key] = t;
  return t;
}

void GlDevice::LoadFont() {
  std::ifstream in(kFontPath, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that is missing or unreadable yields no bytes. The texture then stays 0 and the glyph
  // list empty, which the label drawing and FindGlyph both test.
  if (ttf.empty()) {
    log::Warn("render", "no font at {}: world labels are not drawn", kFontPath);
    return;
  }
  constexpr int kAtlas = 512;
  std::vector<unsigned char> bitmap(kAtlas * kAtlas);
  std::vector<stbtt_bakedchar> baked(95);
  int rows = stbtt_BakeFontBitmap(ttf.data(), 0, fontPixelHeight, bitmap.data(), kAtlas, kAtlas, 32, 95, baked.data());
  // After this warning the atlas is still uploaded, so characters that did fit can be used.
  if (rows <= 0) {
    log::Warn("render", "the font at {} did not fit its atlas", kFontPath);
  }
  fontTexture = MakeTexture(kAtlas, kAtlas, GL_RED, bitmap.data(), false);
  glyphs.resize(95);
  for (int i = 0; i < 95; ++i) {
    // The pen restarts at 0 for every glyph, so its position after the call is that glyph's
    // advance and the quad is relative to its own origin.
    float x = 0;
    float y = 0;
    stbtt_aligned_quad q;
    stbtt_GetBakedQuad(baked.data(), kAtlas, kAtlas, i, &x, &y, &q, 1);
    // Atlas rows are uploaded top row first, so t indexes rows from the top, as stb gives it.
    glyphs[static_cast<size_t>(i)] = Glyph{q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
  }
}

const Glyph* GlDevice::FindGlyph(char c) const {
  // 'A' is code 65 and gives index 33. Bytes from 127 up, including those of multi-byte UTF-8
  // characters, land at 95 or above and get null.
  int i = static_cast<unsigned char>(c) - 32;
  if (glyphs.empty() || i < 0 || i >= 95) return nullptr;
  return &glyphs[static_cast<size_t>(i)];
}

// A matching target returns at once with its content and the current binding untouched. Otherwise
// it is rebuilt, its old image is lost, and framebuffer 0 is left bound, so callers bind the
// target afterwards.
void GlDevice::EnsureTarget(RenderTarget& t, int width, int height, bool sampled) {
  if (t.fbo != 0 && t.width == width && t.height == height && t.sampled == sampled) return;
  // This must run before the fields change, because the old sampled flag decides whether the
  // colour name is deleted as a texture or as a renderbuffer.
  DestroyTarget(t);
  t.width = width;
  t.height = height;
  t.sampled = sampled;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (sampled) {
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  } else {
    glGenRenderbuffers(1, &t.color);
    glBindRenderbuffer(GL_RENDERBUFFER, t.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  }
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("render", "a {}x{} framebuffer is incomplete", width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlDevice::DestroyTarget(RenderTarget& t) {
  if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
  if (t.color != 0) {
    if (t.sampled) {
      glDeleteTextures(1, &t.color);
    } else {
      glDeleteRenderbuffers(1, &t.color);
    }
  }
  if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
  // Zeroing the names makes a second call harmless and tells EnsureTarget to build anew.
  t = RenderTarget{};
}

// A size change gives a new texture name but keeps the framebuffer, so callers should take the
// returned name each frame.
unsigned GlDevice::EnsureShadowMap(int size) {
  if (shadowTexture != 0 && shadowSize == size) return shadowTexture;
  if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
  if (shadowFbo == 0) glGenFramebuffers(1, &shadowFbo);
  shadowSize = size;
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Lookups beyond the map repeat its edge texels instead of wrapping round to the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now returns the result of a depth comparison, not the depth itself, and linear
  // filtering blends neighbouring results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // This framebuffer has no colour attachment, so colour drawing and reading are switched off for
  // it.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return shadowTexture;
}

// The caller sets the program, uniforms, texture and blending beforehand.
void GlDevice::DrawSprites(const std::vector<SpriteVertex>& vertices) {
  if (vertices.empty()) return;
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  // Replacing the whole store lets the driver supply new memory instead of waiting for earlier
  // draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
}

}  // namespace engine::detail
