// Markup parsing and line breaking for interface text.
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/core/FieldCodec.h"
#include "engine/ui/Font.h"

namespace engine {

// Turns marked-up UTF-8 into positioned glyphs in two stages. ParseMarkup decodes the text to code
// points and gives each one its colour, size and link index; LayoutText then measures those
// characters, breaks them into lines and places them in the box. The link index travels with each
// character into its glyph, where Text::LinkAt uses it to look up the id. Neither stage keeps
// state between calls, so caching is left to the caller.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead byte promises more bytes than remain, so one replacement character stands for the
    // cut-off tail and decoding stops before reading past the end.
    if (i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a valid character after it survives: C3 41 decodes to U+FFFD
      // and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

bool ParseColorValue(std::string value, Color& out) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#') return detail::ParseHexColor(value, out);
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {
      {"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},  {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const Named& n : names) {
    if (value == n.name) {
      out = n.color;
      return true;
    }
  }
  return false;
}

bool ParseSizeValue(const std::string& value, float baseSize, float& out) {
  if (value.empty()) return false;
  bool percent = value.back() == '%';
  std::string number = percent ? value.substr(0, value.size() - 1) : value;
  char* end = nullptr;
  float v = std::strtof(number.c_str(), &end);
  // The whole string must be a number, so "12px" fails. Writing the test as !(v > 0) also rejects
  // NaN, which a plain v <= 0 would let through.
  if (end == number.c_str() || *end != '\0' || !(v > 0) || v > 10000) return false;
  out = percent ? baseSize * v / 100.0f : v;
  return true;
}

std::string Narrow(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

}  // namespace

ParsedText ParseMarkup(std::string_view text, bool rich, Color baseColor, float baseSize) {
  ParsedText result;
  std::u32string cps = DecodeUtf8(text);
  // Each stack starts with a base entry, and closing tags pop only above it, so back() is valid
  // for every character. A closing tag with nothing open matches no branch and stays visible as
  // text.
  std::vector<Color> colors{baseColor};
  std::vector<float> sizes{baseSize};
  std::vector<int> links{-1};
  auto emit = [&](char32_t cp) {
    result.chars.push_back({cp, colors.back(), sizes.back(), links.back()});
    AppendUtf8(result.plain, cp);
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    if (rich && cps[i] == U'<') {
      size_t close = cps.find(U'>', i + 1);
      if (close != std::u32string::npos) {
        std::string tag = Narrow(std::u32string_view(cps).substr(i + 1, close - i - 1));
        bool handled = true;
        if (tag == "/color" && colors.size() > 1) {
          colors.pop_back();
        } else if (tag == "/size" && sizes.size() > 1) {
          sizes.pop_back();
        } else if (tag == "/link" && links.size() > 1) {
          links.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "u" || tag == "/u") {
          // Bold, italic and underline are accepted and drawn as regular text.
        } else if (tag.rfind("color=", 0) == 0) {
          Color c;
          handled = ParseColorValue(tag.substr(6), c);
          if (handled) colors.push_back(c);
        } else if (tag.rfind("size=", 0) == 0) {
          float s = 0;
          // Percentages refer to the base size, not the enclosing tag: with base 36, 50% is 18
          // even inside a size of 48.
          handled = ParseSizeValue(tag.substr(5), baseSize, s);
          if (handled) sizes.push_back(s);
        } else if (tag.rfind("link=", 0) == 0) {
          std::string id = tag.substr(5);
          if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
          // Each opening tag gets its own entry, even for a repeated id. Closing an inner link
          // restores the outer index.
          result.links.push_back(id);
          links.push_back(static_cast<int>(result.links.size()) - 1);
        } else {
          handled = false;
        }
        if (handled) {
          // Lands on the closing bracket; the loop's increment then steps past it.
          i = close;
          continue;
        }
      }
    }
    // For a rejected tag only the "<" is emitted here. The scan goes on with the next character,
    // so a valid tag further along is still recognised.
    emit(cps[i]);
  }
  return result;
}

namespace {

struct Measurer {
  const Font* font;
  float Advance(const StyledChar& c, const StyledChar* next) const {
    if (font == nullptr) return c.size * 0.6f;
    float a = static_cast<float>(font->Advance(c.codepoint)) * font->ScaleFor(c.size);
    // Kerning is applied only between neighbours of equal size, as both then share one scale.
    if (next != nullptr && next->size == c.size) {
      a += static_cast<float>(font->Kerning(c.codepoint, next->codepoint)) * font->ScaleFor(c.size);
    }
    return a;
  }
  float LineHeight(float size) const { return font != nullptr ? font->LineHeight(size) : size * 1.2f; }
  float Ascent(float size) const {
    return font != nullptr ? static_cast<float>(font->Ascent()) * font->ScaleFor(size) : size * 0.9f;
  }
};

struct Line {
  size_t begin = 0;
  size_t end = 0;  // one past the last character shown
  float width = 0;
};

}  // namespace

TextLayoutResult LayoutText(const ParsedText& parsed, const Font* font, const TextLayoutSettings& settings) {
  TextLayoutResult result;
  result.links = parsed.links;
  const auto& chars = parsed.chars;
  Measurer m{font};
  std::vector<float> adv(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const StyledChar* next = (i + 1 < chars.size() && chars[i + 1].codepoint != U'\n') ? &chars[i + 1] : nullptr;
    adv[i] = chars[i].codepoint == U'\n' ? 0 : m.Advance(chars[i], next);
  }

  // Break into lines.
  std::vector<Line> lines;
  const float wrap = settings.wrapWidth;
  size_t start = 0;
  // The "<=" allows one pass at the very end, so "a\n" yields a second, empty line.
  while (start <= chars.size()) {
    Line line{start, start, 0};
    size_t i = start;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    size_t next = chars.size() + 1;
    for (; i < chars.size(); ++i) {
      char32_t cp = chars[i].codepoint;
      if (cp == U'\n') {
        line.end = i;
        next = i + 1;
        break;
      }
      // Spaces never trigger a break. With a width of 50 and advances of 10, "abc defg" overflows
      // at "e" and breaks at the remembered space, giving "abc" and "defg".
      if (wrap > 0 && cp != U' ' && width + adv[i] > wrap + 0.001f) {
        if (lastSpace != SIZE_MAX) {
          line.end = lastSpace;
          next = lastSpace;
        } else {
          // If even the first character is too wide, i equals start; taking one anyway keeps the
          // loop moving forward.
          line.end = std::max(i, start + 1);  // at least one character per line
          next = line.end;
        }
        while (next < chars.size() && chars[next].codepoint == U' ') ++next;
        break;
      }
      if (cp == U' ') lastSpace = i;
      width += adv[i];
    }
    if (i >= chars.size()) {
      line.end = chars.size();
      next = chars.size() + 1;
    }
    // Trailing spaces of a wrapped line do not count toward its width.
    size_t shownEnd = line.end;
    // Applies to wrapped lines only: spaces before an explicit newline or at the end of the text
    // keep their width and so affect alignment.
    if (next <= chars.size() && (line.end >= chars.size() || chars[line.end].codepoint != U'\n')) {
      while (shownEnd > line.begin && chars[shownEnd - 1].codepoint == U' ') --shownEnd;
    }
    line.end = shownEnd;
    line.width = 0;
    // Summed again because the running width may include characters that moved to the next line.
    for (size_t k = line.begin; k < line.end; ++k) line.width += adv[k];
    lines.push_back(line);
    if (next > chars.size()) break;
    start = next;
  }

  // Heights per line: the largest size in it (or the base size for an empty line).
  float baseSize = chars.empty() ? 0 : chars.front().size;
  std::vector<float> lineSize(lines.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    float s = 0;
    for (size_t k = lines[l].begin; k < lines[l].end; ++k) s = std::max(s, chars[k].size);
    // An empty line takes the size of its own newline character, or of the first character when it
    // lies at the end of the text.
    if (s == 0) s = (lines[l].begin < chars.size()) ? chars[lines[l].begin].size : baseSize;
    lineSize[l] = s;
  }
  float total = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    // Spacing applies between lines, not after the last: two lines of 40 at spacing 1.5 measure 60
    // + 40 = 100.
    total += m.LineHeight(lineSize[l]) * (l + 1 < lines.size() ? settings.lineSpacing : 1.0f);
    result.width = std::max(result.width, lines[l].width);
  }
  // Empty text still produced one line above, so height and count are set to zero explicitly.
  result.height = chars.empty() ? 0 : total;
  result.lineCount = chars.empty() ? 0 : static_cast<int>(lines.size());

  float boxW = settings.box.x > 0 ? settings.box.x : result.width;
  float boxH = settings.box.y > 0 ? settings.box.y : result.height;
  float y0 = 0;
  // Text taller than the box gets a negative offset and overflows equally at both ends: 100 in a
  // box of 80 starts at -10.
  if (settings.alignY == TextAlignY::Middle) y0 = (boxH - result.height) * 0.5f;
  if (settings.alignY == TextAlignY::Bottom) y0 = boxH - result.height;
  float y = y0;
  for (size_t l = 0; l < lines.size() && !chars.empty(); ++l) {
    float lh = m.LineHeight(lineSize[l]);
    float x = 0;
    if (settings.alignX == TextAlignX::Center) x = (boxW - lines[l].width) * 0.5f;
    if (settings.alignX == TextAlignX::Right) x = boxW - lines[l].width;
    // One baseline per line, from its largest size, so mixed sizes stand on the same level.
    float baseline = y + m.Ascent(lineSize[l]);
    for (size_t k = lines[l].begin; k < lines[l].end; ++k) {
      PlacedGlyph g;
      g.codepoint = chars[k].codepoint;
      g.x = x;
      g.baseline = baseline;
      g.advance = adv[k];
      g.size = chars[k].size;
      g.color = chars[k].color;
      g.link = chars[k].link;
      g.lineTop = y;
      // Uses the unspaced line height, so the extra gap from lineSpacing belongs to no glyph when
      // links are hit-tested.
      g.lineBottom = y + lh;
      result.glyphs.push_back(g);
      x += adv[k];
    }
    y += lh * settings.lineSpacing;
  }
  return result;
}

}  // namespace engine
