// Rich-text markup and line layout: colour, size and link tags, word wrapping, alignment.
//
//   <color=#FF8800>hot</color> <size=48>big</size> <size=50%>small</size> <link=https://x>here</link>
//
// Tags nest; an unknown or malformed tag stays in the text as written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

enum class TextAlignX { Left = 0, Center = 1, Right = 2 };
enum class TextAlignY { Top = 0, Middle = 1, Bottom = 2 };

/// One character with the style in force where it stands.
struct StyledChar {
  char32_t codepoint = 0;
  Color color{1};
  float size = 0;
  /// Index into the parsed links, or -1.
  int link = -1;
};

struct ParsedText {
  std::vector<StyledChar> chars;
  /// Link ids in the order they open.
  std::vector<std::string> links;
  /// The text without tags, UTF-8.
  std::string plain;
};

/// Reads the markup (or, with rich false, takes every character literally).
ParsedText ParseMarkup(std::string_view text, bool rich, Color baseColor, float baseSize);

/// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

struct PlacedGlyph {
  char32_t codepoint = 0;
  /// Left edge and baseline, in text space: x right from the rectangle's left edge, y down from
  /// its top edge.
  float x = 0;
  float baseline = 0;
  float advance = 0;
  float size = 0;
  Color color{1};
  int link = -1;
  /// Top and bottom of the line the glyph stands in (text space).
  float lineTop = 0;
  float lineBottom = 0;
};

struct TextLayoutSettings {
  /// Wrap width; <= 0 lays each line out at its natural width.
  float wrapWidth = 0;
  /// The box the lines are aligned in; zero width or height aligns to the text's own extent.
  Vec2 box{0};
  TextAlignX alignX = TextAlignX::Left;
  TextAlignY alignY = TextAlignY::Top;
  /// Multiplies the distance between lines.
  float lineSpacing = 1;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  std::vector<std::string> links;
  /// Widest line and total height of the lines.
  float width = 0;
  float height = 0;
  int lineCount = 0;
};

/// Places the characters line by line. Lines break at '\n', and when wrapping at the last space
/// that keeps the line within the width (a word longer than the width is broken between
/// characters). Spaces at a wrap point are dropped.
TextLayoutResult LayoutText(const ParsedText& parsed, const Font* font, const TextLayoutSettings& settings);

}  // namespace engine
