// Text metrics from the font, markup, wrapping, alignment, and links.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/ui/Font.h"
#include "engine/ui/LinkHandlerForText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

using engine::Color;
using engine::ParseMarkup;
using engine::Text;
using engine::Vec2;
using ui_test::UiFixture;

namespace {

// Makes a label whose default width leaves short texts on one line. The world owns the returned
// component, so it is valid only as long as its node.
Text* MakeText(UiFixture& f, const std::string& s, Vec2 size = {2000, 500}) {
  auto* r = f.Rect("label", nullptr, size);
  auto* t = r->GetNode().AddComponent<Text>();
  t->text = s;
  return t;
}

}  // namespace

TEST(Font, DefaultFontIsTheSystemDejaVuWithItsOwnMetrics) {
  auto font = engine::Font::Default();
  // Stops the test here, as the lines below read through the pointer.
  ASSERT_NE(font, nullptr) << "fonts-dejavu-core must be installed";
  EXPECT_EQ(font->Path(), engine::Font::DefaultPath());
  // DejaVu Sans: 2048 units per em, ascender 1901, descender -483.
  EXPECT_EQ(font->Ascent(), 1901);
  EXPECT_EQ(font->Descent(), -483);
  // The scale is size over units per em: 2048 / 2048 = 1, and 36 / 2048 for the size used in the
  // tests below.
  EXPECT_FLOAT_EQ(font->ScaleFor(2048), 1.0f);
  EXPECT_TRUE(font->HasGlyph(U'\u00e9'));
  EXPECT_GT(font->Advance(U'W'), font->Advance(U'i'));
}

TEST(TextMeasure, WidthAndHeightComeFromTheFontAndScaleWithSize) {
  UiFixture f;
  Text* t = MakeText(f, "Hello");
  auto font = engine::Font::Default();
  ASSERT_NE(font, nullptr);
  Vec2 at36 = t->MeasureUnwrapped();
  float expected = 0;
  // Advances are in font units, so the sum is brought to the text's size of 36 by the factor 36 /
  // 2048 when it is compared.
  for (char32_t c : std::u32string(U"Hello")) expected += static_cast<float>(font->Advance(c));
  // Kerning may nudge pairs; the sum of advances is the width to within a small part of an em.
  EXPECT_NEAR(at36.x, expected * 36 / 2048, 36 * 0.1f);
  // The descent is negative, so ascent minus descent is 1901 + 483 = 2384 units. At size 36 that
  // is about 41.9, plus the scaled line gap.
  EXPECT_NEAR(at36.y, (1901 + 483 + font->LineGap()) * 36.0f / 2048, 1e-3f);
  t->fontSize = 72;
  // No layout is needed after changing the size or the text: measuring works from the current
  // fields.
  Vec2 at72 = t->MeasureUnwrapped();
  EXPECT_NEAR(at72.x, at36.x * 2, 1e-3f);
  EXPECT_NEAR(at72.y, at36.y * 2, 1e-3f);
  // Markup changes nothing about the size of the same characters.
  t->fontSize = 36;
  t->text = "<color=#FF0000>Hel</color>lo";
  EXPECT_FLOAT_EQ(t->MeasureUnwrapped().x, at36.x);
  t->text = "";
  // Empty text has no height either, not even that of one line.
  EXPECT_EQ(t->MeasureUnwrapped(), Vec2(0));
}

TEST(TextMarkup, TagsStyleTheCharactersBetweenThemAndAnythingElseStaysLiteral) {
  struct Case {
    const char* name;
    const char* markup;
    const char* plain;
  };
  // A tag that is not understood must stay visible with its brackets. An opened tag needs no
  // closing one, but a closing tag without an opening is plain text.
  const Case cases[] = {
      {"colour", "a<color=#00FF00>b</color>c", "abc"},
      {"named colour and alpha", "<color=red>x</color><color=#FF000080>y</color>", "xy"},
      {"nested size", "<size=72>big<size=50%>half</size></size>", "bighalf"},
      {"link", "see <link=https://example.com/p>here</link>", "see here"},
      {"unknown tag stays", "<wave>hi</wave>", "<wave>hi</wave>"},
      {"bad colour stays", "<color=#GG0000>x</color>", "<color=#GG0000>x</color>"},
      {"stray close stays", "a</color>b", "a</color>b"},
      {"unclosed tag runs to the end", "<color=#0000FF>blue", "blue"},
      {"lone bracket", "1 < 2 > 0", "1 < 2 > 0"},
      {"bold accepted", "<b>bold</b>", "bold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseMarkup(c.markup, true, Color(1), 36).plain, c.plain);
  }
  auto p = ParseMarkup("a<color=#00FF00>b</color>c", true, Color(1), 36);
  // Stops before the characters are indexed, should the parser return another number of them.
  ASSERT_EQ(p.chars.size(), 3u);
  EXPECT_EQ(p.chars[0].color, Color(1));
  EXPECT_EQ(p.chars[1].color, Color(0, 1, 0, 1));
  EXPECT_EQ(p.chars[2].color, Color(1));
  auto sized = ParseMarkup("<size=72>b<size=50%>h</size></size>n", true, Color(1), 36);
  // The 50% inside size 72 gives 36 * 0.5 = 18, not 36, and closing both tags returns to the base
  // size of 36.
  EXPECT_EQ(sized.chars[0].size, 72);
  EXPECT_EQ(sized.chars[1].size, 18);  // percent of the text's own size
  EXPECT_EQ(sized.chars[2].size, 36);
  auto linked = ParseMarkup("<link=one>a</link>b<link=\"two\">c</link>", true, Color(1), 36);
  // Link ids are kept once in order of appearance, without quotes; each character holds an index
  // into that list, or -1 outside a link.
  EXPECT_EQ(linked.links, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(linked.chars[0].link, 0);
  EXPECT_EQ(linked.chars[1].link, -1);
  EXPECT_EQ(linked.chars[2].link, 1);
  // With markup off every character is shown.
  EXPECT_EQ(ParseMarkup("<b>x</b>", false, Color(1), 36).plain, "<b>x</b>");
}

TEST(TextWrap, LinesBreakAtSpacesWithinTheWidth) {
  UiFixture f;
  struct Case {
    const char* name;
    const char* text;
    float width;
    int lines;
  };
  const Case cases[] = {
      {"fits", "short", 1000, 1},
      {"two words per line", "aaaa bbbb cccc dddd", 0, 2},  // width set below to fit two words
      {"hard break", "one\ntwo\n\nfour", 1000, 4},
      {"word longer than the width breaks inside", "abcdefghijklmnopqrstuvwxyz", 200, 3},
      {"trailing newline adds a line", "x\n", 1000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* t = MakeText(f, c.text);
    float width = c.width;
    // A width of 0 stands for "just fits two words". It is measured from the font, with 1 unit to
    // spare so that rounding cannot push the second word down.
    if (width == 0) {
      t->text = "aaaa bbbb";
      width = t->MeasureUnwrapped().x + 1;
      t->text = c.text;
    }
    t->Rect()->sizeDelta = {width, 1000};
    f.Layout();
    const auto& layout = t->Layout();
    EXPECT_EQ(layout.lineCount, c.lines);
    EXPECT_LE(layout.width, width + 1e-3f);
    // Checks each glyph's right edge as well, so a glyph sticking out is caught even if the
    // reported layout width is fine.
    for (const auto& g : layout.glyphs) EXPECT_LE(g.x + g.advance, width + 1e-3f);
    // The height asked for in advance must equal that of the real layout, since a group that fits
    // its text sizes itself by it.
    EXPECT_NEAR(t->MeasureHeight(width), layout.height, 1e-3f);
    // The label is removed before the next case, so each case lays out a single text.
    t->GetNode().Destroy();
    f.world.Step();
  }
}

TEST(TextWrap, SpacesAtAWrapAreDroppedAndAlignmentUsesTheVisibleWidth) {
  UiFixture f;
  Text* t = MakeText(f, "aaaa bbbb");
  float one = [&] {
    t->text = "aaaa";
    return t->MeasureUnwrapped().x;
  }();
  t->text = "aaaa      bbbb";
  t->alignX = engine::TextAlignX::Right;
  // Wide enough for one word but not for two, so the break falls within the run of spaces.
  t->Rect()->sizeDelta = {one + 5, 500};
  f.Layout();
  const auto& layout = t->Layout();
  ASSERT_EQ(layout.lineCount, 2);
  // The second line starts with "b", right-aligned: its last glyph ends at the box's right edge.
  const auto& last = layout.glyphs.back();
  EXPECT_NEAR(last.x + last.advance, one + 5, 1e-3f);
  // The four letters of the first word are glyphs 0 to 3. Glyph 4 being "b" shows that none of the
  // spaces at the break was placed.
  EXPECT_EQ(layout.glyphs[4].codepoint, U'b');
}

TEST(TextLinks, ClickOnLinkTextOpensItsIdAndElsewhereNothing) {
  UiFixture f;
  // In headless mode the device logs and counts an address instead of opening it.
  engine::Device::SetHeadless(true);
  Text* t = MakeText(f, "Read the <link=https://example.com/privacy>privacy policy</link> first", {1400, 100});
  auto* handler = t->GetNode().AddComponent<engine::LinkHandlerForText>();
  f.Layout();
  const auto& layout = t->Layout();
  const engine::PlacedGlyph* linked = nullptr;
  // Finds the first glyph of link 0, so the click point comes from the real layout and not from
  // assumed letter widths.
  for (const auto& g : layout.glyphs) {
    if (g.link == 0 && linked == nullptr) linked = &g;
  }
  ASSERT_NE(linked, nullptr);
  const auto& r = t->Rect()->CanvasRect();
  // Glyph positions count from the box's top left with y downwards, while canvas y goes up. So x
  // is added to the left edge and y is taken off the top edge.
  Vec2 onLink(r.min.x + linked->x + linked->advance / 2, r.max.y - (linked->lineTop + linked->lineBottom) / 2);
  Vec2 onPlain(r.min.x + layout.glyphs[0].x + 2, onLink.y);
  EXPECT_EQ(t->LinkAt(onLink), "https://example.com/privacy");
  EXPECT_EQ(t->LinkAt(onPlain), "");

  testing_support::LogCapture logs;
  // The counter belongs to the device and not to this test, so only its change is compared.
  const int before = engine::Device::OpenedUrlCount();
  f.Pointer(0, onPlain, engine::PointerPhase::Began);
  f.Pointer(0, onPlain, engine::PointerPhase::Ended);
  EXPECT_EQ(engine::Device::OpenedUrlCount(), before);
  EXPECT_EQ(handler->LastOpened(), "");
  f.Pointer(0, onLink, engine::PointerPhase::Began);
  f.Pointer(0, onLink, engine::PointerPhase::Ended);
  EXPECT_EQ(engine::Device::OpenedUrlCount(), before + 1);
  EXPECT_EQ(handler->LastOpened(), "https://example.com/privacy");
  EXPECT_TRUE(logs.Contains("headless: would open https://example.com"));
}

TEST(TextLinks, LinksOfOtherSchemesAreRefusedByTheDeviceOpener) {
  UiFixture f;
  engine::Device::SetHeadless(true);
  Text* t = MakeText(f, "<link=file:///etc/passwd>see this</link>", {1400, 100});
  auto* handler = t->GetNode().AddComponent<engine::LinkHandlerForText>();
  f.Layout();
  const auto& r = t->Rect()->CanvasRect();
  // The whole text is one link, so any glyph would do; at() throws if the layout placed too few.
  const auto& g = t->Layout().glyphs.at(1);
  Vec2 onLink(r.min.x + g.x + g.advance / 2, r.max.y - (g.lineTop + g.lineBottom) / 2);
  testing_support::LogCapture logs(engine::log::Level::Warn);
  const int before = engine::Device::OpenedUrlCount();
  f.Pointer(0, onLink, engine::PointerPhase::Began);
  f.Pointer(0, onLink, engine::PointerPhase::Ended);
  // The handler notes the address it was asked to open before the outcome matters. The scheme is
  // judged in the device, which leaves its counter alone and logs one warning.
  EXPECT_EQ(handler->LastOpened(), "file:///etc/passwd");
  EXPECT_EQ(engine::Device::OpenedUrlCount(), before);
  EXPECT_EQ(logs.Count("not opening an address of scheme 'file'", engine::log::Level::Warn), 1u);
}

TEST(TextLinks, AHandlerWhoseTextWasDestroyedIgnoresClicks) {
  UiFixture f;
  engine::Device::SetHeadless(true);
  Text* t = MakeText(f, "<link=https://example.com/a>a link</link>", {1400, 100});
  auto* handler = t->GetNode().AddComponent<engine::LinkHandlerForText>();
  f.Layout();
  engine::PointerEvent click;
  // Read before the text is destroyed, because the rectangle is reached through it.
  click.position = t->Rect()->CanvasRect().Center();
  // Only the text component goes; the node and the handler on it stay, so the handler can still be
  // called directly.
  f.world->DestroyImmediate(t);
  f.world->FlushDestroyed();
  const int before = engine::Device::OpenedUrlCount();
  handler->OnPointerClick(click);
  EXPECT_EQ(handler->LastOpened(), "");
  EXPECT_EQ(engine::Device::OpenedUrlCount(), before);
}

TEST(TextFont, MissingFontFileIsReportedAndTheDefaultIsUsed) {
  UiFixture f;
  testing_support::LogCapture logs(engine::log::Level::Warn);
  Text* t = MakeText(f, "Hello");
  // Measured with the default font first, so an equal width after the path changes shows that the
  // fallback is in use.
  float expected = t->MeasureUnwrapped().x;
  t->fontPath = "/nonexistent/font.ttf";
  EXPECT_FLOAT_EQ(t->MeasureUnwrapped().x, expected);
  EXPECT_TRUE(logs.Contains("cannot open font file '/nonexistent/font.ttf'"));
}
