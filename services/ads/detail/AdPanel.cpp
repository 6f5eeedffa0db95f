// The panel and the banner, node by node.
#include "services/ads/detail/AdPanel.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace services::detail {

// Builds the ad screens in code as trees of nodes: a full-screen panel and a strip, each under a
// canvas root that outlives scene changes. The build functions take the root from CanvasRoot,
// place each rectangle with Rect and each text with Label, then add images and the button to the
// nodes Rect made. Nothing here reacts to the close button, fills the countdown or removes a root;
// that is left to the caller, who gets the root and, for the panel, handles to the other two.
engine::Node* CanvasRoot(engine::World& world, const char* name, int sortOrder) {
  engine::Node* root = world.CreateNode(name);
  world.KeepAcrossScenes(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->matchByAspect = true;
  canvas->sortOrder = sortOrder;
  return root;
}

engine::UiRect* Rect(engine::World& world, const char* name, engine::Node* parent, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size) {
  engine::Node* node = world.CreateNode(name, parent);
  auto* rect = node->AddComponent<engine::UiRect>();
  // Both anchors meet in one point, so the rectangle keeps the size it is given, whatever the size
  // of its parent.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = engine::Vec2(0.5f);
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

engine::Text* Label(engine::Node& node, std::string text, float size, engine::Color colour) {
  auto* label = node.AddComponent<engine::Text>();
  label->text = std::move(text);
  label->fontSize = size;
  label->alignX = engine::TextAlignX::Center;
  label->alignY = engine::TextAlignY::Middle;
  // Format, network and placement names show exactly as written, even with markup characters in
  // them.
  label->richText = false;
  label->color = colour;
  // The "X" label covers the whole close button; taking no pointers itself, it leaves the presses
  // to the button beneath.
  label->raycastTarget = false;
  return label;
}

AdPanel BuildAdPanel(engine::World& world, std::string_view formatName, const std::string& placement) {
  // The empty network drops that part from the placement line, and the countdown text is built in
  // every case.
  return BuildAdPanel(world, formatName, "", placement, true);
}

AdPanel BuildAdPanel(engine::World& world, std::string_view formatName, const std::string& network,
                     const std::string& placement, bool countdown) {
  AdPanel panel;
  engine::Node* root = CanvasRoot(world, "AdPanel", kPanelSortOrder);
  panel.root = root;
  engine::UiRect* back = Rect(world, "AdBackground", root, engine::Vec2(0.5f), engine::Vec2(0.0f), engine::Vec2(0.0f));
  // Replaces the zero size passed to Rect just above, with which the background would cover
  // nothing.
  back->Stretch();
  auto* fill = back->GetNode().AddComponent<engine::Image>();
  fill->color = kAdPanelColour;
  const engine::Color white{1, 1, 1, 1};
  engine::Node* b = &back->GetNode();
  // The texts keep clear of the middle of the screen, where the panel's colour shows.
  Label(Rect(world, "txtAdTitle", b, {0.5f, 1}, {0, -220}, {1400, 140})->GetNode(), "Advertisement", 110, white);
  std::string line = std::string(formatName);
  // "Rewarded", "NetA" and "shop" give "Rewarded - NetA - shop"; with an empty network the line is
  // "Rewarded - shop".
  if (!network.empty()) line += " - " + network;
  line += " - " + placement;
  Label(Rect(world, "txtAdPlacement", b, {0.5f, 1}, {0, -350}, {1400, 70})->GetNode(), line, 48, {0.8f, 0.8f, 1, 1});
  // Without a countdown the handle keeps its default value, so a caller must check it before
  // writing the seconds.
  if (countdown) {
    panel.countdown = Label(Rect(world, "txtAdCountdown", b, {0.5f, 0}, {0, 240}, {600, 160})->GetNode(), "", 120, white);
  }
  // Centred 100 units in from the top and right edges and 120 wide, the button spans 40 to 160
  // units from each.
  engine::UiRect* close = Rect(world, "btnAdClose", b, {1, 1}, {-100, -100}, {120, 120});
  close->GetNode().AddComponent<engine::Image>()->color = kAdCloseColour;
  panel.close = close->GetNode().AddComponent<engine::Button>();
  Label(Rect(world, "txt", &close->GetNode(), engine::Vec2(0.5f), engine::Vec2(0.0f), {120, 120})->GetNode(), "X", 72, white);
  return panel;
}

engine::Node* BuildBanner(engine::World& world, int position) {
  return BuildStrip(world, "AdBanner", position, {320, 50}, "Banner");
}

engine::Node* BuildStrip(engine::World& world, const char* name, int position, engine::Vec2 size, const std::string& label) {
  engine::Node* root = CanvasRoot(world, name, kBannerSortOrder);
  // Positions 0-8 read row by row from the top: top, centre, bottom; the middle row is centred,
  // left, right.
  static constexpr engine::Vec2 kAnchors[9] = {{0, 1},      {0.5f, 1},    {1, 1},    {0.5f, 0.5f}, {0, 0.5f},
                                               {1, 0.5f},   {0, 0},       {0.5f, 0}, {1, 0}};
  // Position 3 gives {0.5, 0.5}, the centre, and 4 the left edge. Anything outside 0 to 8, such as
  // -1 or 9, falls back to entry 7, bottom centre.
  const engine::Vec2 anchor = kAnchors[position >= 0 && position < 9 ? position : 7];
  engine::UiRect* strip = Rect(world, (std::string(name) + "Strip").c_str(), root, anchor, engine::Vec2(0.0f), size);
  // Moves the pivot from the centre that Rect set to the anchor, which keeps the strip on screen:
  // at position 8 its bottom right corner meets the screen's. With a centred pivot three quarters
  // of it would lie outside.
  strip->pivot = anchor;
  strip->GetNode().AddComponent<engine::Image>()->color = kBannerColour;
  Label(Rect(world, "txt", &strip->GetNode(), engine::Vec2(0.5f), engine::Vec2(0.0f), size)->GetNode(), label, 32,
        {0.15f, 0.15f, 0.2f, 1});
  return root;
}

}  // namespace services::detail
