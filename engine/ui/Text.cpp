// Text measurement and layout with a cache keyed by everything that changes the result.
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRect.h"

namespace engine {

std::shared_ptr<Font> Text::GetFont() const {
  if (fontLoadedFor != fontPath) {
    fontLoadedFor = fontPath;
    font = nullptr;
    if (!fontPath.empty()) {
      std::string error;
      font = Font::Load(fontPath, error);
      if (!font) log::Error("ui", "text '{}': {}; using the default font", GetNode().Name(), error);
    }
    if (!font) font = Font::Default();
  }
  return font;
}

std::string Text::PlainText() const { return ParseMarkup(text, richText, color, fontSize).plain; }

const TextLayoutResult& Text::Cached(float wrapWidth, Vec2 box) const {
  // The base colour goes in opaque: fades change the text's alpha every frame and must not
  // invalidate the layout; the drawer multiplies the alpha in.
  Color base(color.r, color.g, color.b, 1);
  CacheKey key{text, fontSize, wrapWidth, box, static_cast<int>(alignX), static_cast<int>(alignY), richText, lineSpacing, base};
  auto f = GetFont();
  if (!(key == cacheKey)) {
    cacheKey = key;
    TextLayoutSettings settings;
    settings.wrapWidth = wrapWidth;
    settings.box = box;
    settings.alignX = alignX;
    settings.alignY = alignY;
    settings.lineSpacing = lineSpacing;
    cache = LayoutText(ParseMarkup(text, richText, base, fontSize), f.get(), settings);
  }
  return cache;
}

Vec2 Text::MeasureUnwrapped() const {
  TextLayoutSettings settings;
  settings.lineSpacing = lineSpacing;
  TextLayoutResult r = LayoutText(ParseMarkup(text, richText, color, fontSize), GetFont().get(), settings);
  return {r.width, r.height};
}

float Text::MeasureHeight(float width) const {
  TextLayoutSettings settings;
  settings.wrapWidth = width;
  settings.lineSpacing = lineSpacing;
  return LayoutText(ParseMarkup(text, richText, color, fontSize), GetFont().get(), settings).height;
}

const TextLayoutResult& Text::Layout() const {
  const UiRect* rect = Rect();
  Vec2 box = rect != nullptr ? rect->LocalRect().Size() : Vec2(0);
  return Cached(wrap ? box.x : 0, box);
}

std::string Text::LinkAt(Vec2 canvasPoint) const {
  const UiRect* rect = Rect();
  if (rect == nullptr) return {};
  const TextLayoutResult& layout = Layout();
  if (layout.links.empty()) return {};
  // Canvas point to text space: x from the left edge, y down from the top edge, unscaled.
  const RectBox& r = rect->CanvasRect();
  Vec2 s = rect->WorldScale();
  if (s.x == 0 || s.y == 0) return {};
  float tx = (canvasPoint.x - r.min.x) / s.x;
  float ty = (r.max.y - canvasPoint.y) / s.y;
  for (const PlacedGlyph& g : layout.glyphs) {
    if (g.link < 0) continue;
    if (tx >= g.x && tx <= g.x + g.advance && ty >= g.lineTop && ty <= g.lineBottom) {
      return layout.links[static_cast<size_t>(g.link)];
    }
  }
  return {};
}

}  // namespace engine
