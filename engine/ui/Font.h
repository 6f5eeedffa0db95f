// A TrueType font's metrics (advances, kerning, ascent, descent) read with stb_truetype, the
// same whether or not anything is drawn; and the cache of loaded fonts.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

class Font {
 public:
  /// Loads a .ttf file; null with `error` set when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
  ~Font();

  const std::string& Path() const { return path; }
  /// Scale from font units to canvas units for a font size (the em height).
  float ScaleFor(float size) const;
  /// Ascent above the baseline (positive) and descent (negative), in font units.
  int Ascent() const { return ascent; }
  int Descent() const { return descent; }
  int LineGap() const { return lineGap; }
  /// Distance between baselines for a size.
  float LineHeight(float size) const { return static_cast<float>(ascent - descent + lineGap) * ScaleFor(size); }
  /// Advance of a code point in font units (the missing-glyph advance for code points it lacks).
  int Advance(char32_t codepoint) const;
  int Kerning(char32_t left, char32_t right) const;
  bool HasGlyph(char32_t codepoint) const;
  /// For drawing: the stb font record.
  const stbtt_fontinfo& Info() const { return *info; }

  /// The interface's default font (DejaVu Sans from the system); null when it cannot be read,
  /// which is logged once.
  static std::shared_ptr<Font> Default();
  static const char* DefaultPath();

 private:
  Font() = default;
  std::string path;
  std::vector<unsigned char> data;
  std::unique_ptr<stbtt_fontinfo> info;
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  float unitsPerEm = 2048;
  mutable std::mutex cacheLock;  // guards advances
  mutable std::unordered_map<char32_t, int> advances;
};

}  // namespace engine
