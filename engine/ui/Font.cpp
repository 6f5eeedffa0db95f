// Font metrics through stb_truetype (the compiled libstb holds the implementation).
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open font file '" + path + "'";
    return nullptr;
  }
  // The constructor is private, so std::make_shared cannot be used here.
  std::shared_ptr<Font> font(new Font());
  font->path = path;
  font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->info = std::make_unique<stbtt_fontinfo>();
  // stb_truetype is given a pointer without a length and cannot check bounds itself, so very short
  // files are turned away first.
  if (font->data.size() < 12) {
    error = "'" + path + "' is too short to be a font";
    return nullptr;
  }
  // Index 0 picks the first font when the file is a collection. The stb record keeps pointing into
  // `data`, so those bytes must stay unchanged for as long as the Font lives.
  int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || stbtt_InitFont(font->info.get(), font->data.data(), offset) == 0) {
    error = "'" + path + "' is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(font->info.get(), &font->ascent, &font->descent, &font->lineGap);
  // The em size: the scale that maps one em to one pixel, inverted.
  float emScale = stbtt_ScaleForMappingEmToPixels(font->info.get(), 1.0f);
  // A scale of 1/1000 gives 1000 units per em. The fallback avoids a division by zero.
  font->unitsPerEm = emScale > 0 ? 1.0f / emScale : 2048.0f;
  return font;
}

Font::~Font() = default;

// With 2048 units per em, size 16 gives 1/128, so an advance of 1024 units becomes 8 canvas units.
float Font::ScaleFor(float size) const { return size / unitsPerEm; }

// The cache is filled on first use from a const method, hence the mutable map and the lock. Code
// points the font lacks are cached too.
int Font::Advance(char32_t codepoint) const {
  std::lock_guard lock(cacheLock);
  auto it = advances.find(codepoint);
  if (it != advances.end()) return it->second;
  int advance = 0;
  int bearing = 0;
  stbtt_GetCodepointHMetrics(info.get(), static_cast<int>(codepoint), &advance, &bearing);
  advances.emplace(codepoint, advance);
  return advance;
}

// Looked up in the font tables on each call, in font units like Advance; nothing is cached, so no
// lock is taken.
int Font::Kerning(char32_t left, char32_t right) const {
  return stbtt_GetCodepointKernAdvance(info.get(), static_cast<int>(left), static_cast<int>(right));
}

// Glyph index 0 is the missing-glyph entry in TrueType.
bool Font::HasGlyph(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(info.get(), static_cast<int>(codepoint)) != 0;
}

const char* Font::DefaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// `tried` is set before loading, so a failure is remembered and later calls return null without
// reading the file again. The lock is held during the load, so threads that ask meanwhile wait for
// the result.
std::shared_ptr<Font> Font::Default() {
  static std::mutex lock;  // guards font and tried
  static std::shared_ptr<Font> font;
  static bool tried = false;
  std::lock_guard guard(lock);
  if (!tried) {
    tried = true;
    std::string error;
    font = Load(DefaultPath(), error);
    if (!font) {
      log::Error("ui", "default font unavailable ({}); text is measured with fixed-width metrics. "
                 "Install fonts-dejavu-core.", error);
    }
  }
  return font;
}

}  // namespace engine
