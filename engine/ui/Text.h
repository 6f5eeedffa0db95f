// Text of the interface: markup, size, alignment, wrapping, measured from the font's metrics.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Font;

class Text : public UiGraphic {
 public:
  std::string text;
  /// Em height in canvas units.
  float fontSize = 36;
  TextAlignX alignX = TextAlignX::Left;
  TextAlignY alignY = TextAlignY::Top;
  /// Breaks lines at the rectangle's width.
  bool wrap = true;
  /// Reads colour, size and link tags; false shows every character as typed.
  bool richText = true;
  float lineSpacing = 1;
  /// A .ttf file path; "" for the default font.
  std::string fontPath;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  /// The text without markup.
  std::string PlainText() const;

  /// Width and height of the text laid out without wrapping (its preferred size).
  Vec2 MeasureUnwrapped() const;
  /// Height of the text wrapped at `width`.
  float MeasureHeight(float width) const;
  /// The layout in the rectangle's current size (wrapping at its width when `wrap` is set).
  const TextLayoutResult& Layout() const;
  /// The link under a point given in canvas units, or "" (uses the last layout pass).
  std::string LinkAt(Vec2 canvasPoint) const;

  std::shared_ptr<Font> GetFont() const;

 private:
  const TextLayoutResult& Cached(float wrapWidth, Vec2 box) const;
  struct CacheKey {
    std::string text;
    float size = -1;
    float wrapWidth = -2;
    Vec2 box{-1};
    int alignX = -1;
    int alignY = -1;
    bool rich = false;
    float lineSpacing = 0;
    Color color{0};
    bool operator==(const CacheKey&) const = default;
  };
  mutable CacheKey cacheKey;
  mutable TextLayoutResult cache;
  mutable std::shared_ptr<Font> font;
  mutable std::string fontLoadedFor = "\x01";
};

}  // namespace engine
