// Rectangles from anchors, pivots and scales; layout groups from preferred sizes.
#include "engine/ui/detail/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// Turns the node tree into rectangles and a draw list. UiPartsCache walks the scenes and remembers
// each node's interface components as raw pointers, so Refresh has to run after a structure change
// and before any layout. UiLayout then goes down from a canvas: LayoutNode places one node and
// appends its graphics, and LayoutChildren places what is below it, by layout group or by anchors.
// Sizes for groups come from Preferred, which recurses through ChildSize. A Frame carries scale,
// offset, alpha and input blocking from parent to child.
void UiPartsCache::Refresh(World& world) {
  // What a node holds does not change when it is shown or hidden: the layout asks about that.
  if (version == world.MembershipVersion()) return;
  version = world.MembershipVersion();
  parts.clear();
  canvases.clear();
  for (Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
    for (const auto& root : scene->Roots()) Collect(*root);
  }
}

void UiPartsCache::Collect(const Node& node) {
  // A dead node ends the walk here, so its children get no entry either.
  if (!node.IsAlive()) return;
  UiParts& p = parts[&node];
  p = UiParts();
  for (const auto& c : node.Components()) {
    Component* comp = c.get();
    if (!comp->IsAlive()) continue;
    // Graphics and alpha groups are all kept, in component order; of the other kinds the first one
    // on the node wins.
    if (auto* g = dynamic_cast<UiGraphic*>(comp)) {
      p.graphics.push_back(g);
      if (auto* t = dynamic_cast<Text*>(g); t != nullptr && p.text == nullptr) p.text = t;
      if (auto* i = dynamic_cast<Image*>(g); i != nullptr && p.image == nullptr) p.image = i;
    } else if (auto* r = dynamic_cast<UiRect*>(comp)) {
      if (p.rect == nullptr) p.rect = r;
    } else if (auto* a = dynamic_cast<AlphaGroup*>(comp)) {
      p.alphaGroups.push_back(a);
    } else if (auto* lg = dynamic_cast<LayoutGroup*>(comp)) {
      if (p.group == nullptr) p.group = lg;
    } else if (auto* le = dynamic_cast<LayoutElement*>(comp)) {
      if (p.element == nullptr) p.element = le;
    } else if (dynamic_cast<SafeArea*>(comp) != nullptr) {
      p.safeArea = true;
    } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
      canvases.push_back(cv);
    }
  }
  for (const auto& child : node.Children()) Collect(*child);
}

const UiParts& UiPartsCache::Of(const Node& node) {
  auto it = parts.find(&node);
  if (it != parts.end()) return it->second;
  // Not seen at the last rebuild (it cannot have changed since without a structure change).
  static const UiParts none;
  return none;
}

namespace {

// Treats a disabled group as absent, so callers need only one null test.
LayoutGroup* Enabled(LayoutGroup* g) { return g != nullptr && g->Enabled() ? g : nullptr; }

}  // namespace

// Decides whether a group counts a child for size and spacing. A child that is refused here is
// still passed to LayoutNode, which places it by its own anchors if it is active.
bool UiLayout::InLayout(const Node& child) {
  if (!child.ActiveInHierarchy()) return false;
  const UiParts& p = cache.Of(child);
  if (p.rect == nullptr) return false;
  return p.element == nullptr || !p.element->Enabled() || !p.element->ignoreLayout;
}

/// A child's size in a group on one axis: preferred when the group controls it, its own otherwise.
float UiLayout::ChildSize(const Node& child, const LayoutGroup& g, int axis, float givenWidth) {
  bool controlled = axis == 0 ? g.controlChildWidth : g.controlChildHeight;
  if (controlled) return Preferred(child, axis, givenWidth);
  // The rectangle is not checked for null: callers must have had InLayout accept the child first.
  return cache.Of(child).rect->sizeDelta[axis];
}

// The first source with an answer wins: an enabled LayoutElement, a layout group, text, an image's
// native size, and last the rectangle's own sizeDelta. A negative preferred value counts as unset
// and falls through to the next source.
float UiLayout::Preferred(const Node& node, int axis, float givenWidth) {
  const UiParts& parts = cache.Of(node);
  if (LayoutElement* le = parts.element; le != nullptr && le->Enabled()) {
    float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = Enabled(parts.group)) {
    int main = g->direction == LayoutDirection::Horizontal ? 0 : 1;
    // Padding holds left, right, top, bottom in x, y, z, w, matching the inner box in
    // LayoutChildren.
    float padMain = main == 0 ? g->padding.x + g->padding.y : g->padding.z + g->padding.w;
    float padCross = main == 0 ? g->padding.z + g->padding.w : g->padding.x + g->padding.y;
    float innerWidth = givenWidth - (g->padding.x + g->padding.y);
    float sum = 0;
    float biggest = 0;
    int n = 0;
    for (const auto& c : node.Children()) {
      if (!InLayout(*c)) continue;
      float w = ChildSize(*c, *g, 0, innerWidth);
      // Children of an expanding column get its full inner width, so wrapped text must be measured
      // at that width. An unknown width arrives as 0 and is not used.
      if (main == 1 && g->expandCross && innerWidth > 0) w = innerWidth;
      float v = axis == 0 ? w : ChildSize(*c, *g, 1, w);
      if (axis == main) {
        sum += v;
      } else {
        biggest = std::max(biggest, v);
      }
      ++n;
    }
    // Three children of 100 with spacing 10 and padding 5 + 5 give 300 + 20 + 10 = 330. The clamp
    // keeps an empty group at its padding alone.
    if (axis == main) return sum + g->spacing * static_cast<float>(std::max(0, n - 1)) + padMain;
    return biggest + padCross;
  }
  if (Text* t = parts.text; t != nullptr && t->Enabled()) {
    if (axis == 0) return t->MeasureUnwrapped().x;
    return t->wrap && givenWidth > 0 ? t->MeasureHeight(givenWidth) : t->MeasureUnwrapped().y;
  }
  if (Image* img = parts.image; img != nullptr && img->Enabled() && !img->sprite.empty()) {
    Vec2 native = img->NativeSize();
    if (native[axis] > 0) return native[axis];
  }
  return parts.rect != nullptr ? parts.rect->sizeDelta[axis] : 0;
}

void UiLayout::LayoutCanvas(Canvas& canvas) {
  Vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // A factor of zero or less becomes 1, as the pixel size is divided by the scale below.
  float scale = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1;
  if (canvas.scaleMode == CanvasScaleMode::ScaleWithScreenSize) {
    float match = canvas.matchWidthOrHeight;
    if (canvas.matchByAspect) {
      match = Canvas::MatchForAspect(screen.width, screen.height, static_cast<int>(canvas.referenceResolution.x),
                                     static_cast<int>(canvas.referenceResolution.y));
      canvas.matchWidthOrHeight = match;
    }
    scale = Canvas::ComputeScale(pixels, canvas.referenceResolution, match);
  }
  canvas.scale = scale;
  canvas.screen = pixels;
  // Layout works in canvas units: 1920 pixels at scale 1.5 are 1280 units.
  canvas.size = pixels / scale;

  Node& root = canvas.GetNode();
  const UiParts& parts = cache.Of(root);
  RectBox area{{0, 0}, canvas.size};
  Frame frame;
  // Asked for at the root because LayoutNode multiplies in only the groups it meets below.
  frame.alpha = AlphaGroup::AlphaOf(root);
  frame.blocks = AlphaGroup::BlocksInputAt(root);
  // The root's rectangle is the whole canvas, whatever its anchors and sizeDelta say.
  if (UiRect* r = parts.rect) {
    r->localRect = area;
    r->canvasRect = area;
    r->scale = Vec2(1);
    r->offset = Vec2(0);
    r->parentSize = canvas.size;
    r->canvas = &canvas;
    r->driven = false;
    for (UiGraphic* g : parts.graphics) {
      if (g->IsActiveAndEnabled()) out.push_back({g, &canvas, frame.alpha, g->raycastTarget && frame.blocks});
    }
  }
  LayoutChildren(root, parts, area, frame, canvas);
}

void UiLayout::LayoutNode(Node& node, const RectBox& parentLocal, const Frame& parent, Canvas& canvas,
                          const RectBox* forced) {
  // A hidden node drops its whole subtree from the draw list, and the rectangles there keep the
  // values of the last pass that reached them.
  if (!node.ActiveInHierarchy()) return;
  const UiParts& parts = cache.Of(node);
  // Works on a copy, so siblings are unaffected. Nested alphas of 0.5 and 0.5 give 0.25, and once
  // a group stops input nothing below can turn it on again.
  Frame frame = parent;
  for (AlphaGroup* a : parts.alphaGroups) {
    if (!a->Enabled()) continue;
    frame.alpha *= a->alpha;
    frame.blocks = frame.blocks && a->blocksInput;
  }
  UiRect* r = parts.rect;
  if (r == nullptr) {
    // A plain node groups its children without a rectangle of its own.
    LayoutChildren(node, parts, parentLocal, frame, canvas);
    return;
  }
  LayoutGroup* group = Enabled(parts.group);
  RectBox local;
  Vec2 parentSize = parentLocal.Size();
  Vec2 pivotPoint;
  // The parent group has already chosen the box, so anchors and sizeDelta are ignored; the pivot
  // still matters as the centre of scaling.
  if (forced != nullptr) {
    local = *forced;
    pivotPoint = local.min + local.Size() * r->pivot;
  } else {
    Vec2 aMin = r->anchorMin;
    Vec2 aMax = r->anchorMax;
    Vec2 sizeDelta = r->sizeDelta;
    Vec2 offset = r->anchoredPosition;
    // Pixels are turned into canvas units, then the parent's offset and scale are undone, and the
    // result becomes anchor fractions: an edge at 50 in a parent 1000 wide is 0.05. With an empty
    // parent the division is impossible, so the node's own anchors apply.
    if (parts.safeArea && screen.width > 0 && screen.height > 0 && parentSize.x > 0 && parentSize.y > 0) {
      // The safe area in the parent's space, as a stretched rectangle.
      Vec2 sMin = (screen.safeArea.min / canvas.scale - parent.offset) / parent.scale;
      Vec2 sMax = (screen.safeArea.max / canvas.scale - parent.offset) / parent.scale;
      aMin = (sMin - parentLocal.min) / parentSize;
      aMax = (sMax - parentLocal.min) / parentSize;
      sizeDelta = Vec2(0);
      offset = Vec2(0);
    }
    // In a parent from 0 to 200, both anchors at 0.5, sizeDelta 40, pivot 0.5 and position 10 put
    // the pivot at 110 and the box at 90 to 130. Anchors 0 and 1 with sizeDelta -20 give a width
    // of 180.
    Vec2 boxMin = parentLocal.min + parentSize * aMin;
    Vec2 boxMax = parentLocal.min + parentSize * aMax;
    Vec2 size = (boxMax - boxMin) + sizeDelta;
    pivotPoint = boxMin + (boxMax - boxMin) * r->pivot + offset;
    if (group != nullptr) {
      // Width comes first because the height of wrapped text depends on it. The pivot point is
      // already fixed, so the fitted box grows around it.
      if (group->fitWidth) size.x = Preferred(node, 0, 0);
      if (group->fitHeight) size.y = Preferred(node, 1, size.x);
    }
    local.min = pivotPoint - size * r->pivot;
    local.max = local.min + size;
  }
  Vec3 s3 = node.LocalScale();
  Vec2 s(s3.x, s3.y);
  frame.scale = parent.scale * s;
  // Canvas position is offset + scale * local, with the offset chosen so that the pivot stays put.
  // Under an unscaled parent, scale 2 and a pivot at 100 give offset -100: point 100 maps to 100
  // and point 110 to 120.
  frame.offset = parent.offset + parent.scale * pivotPoint * (Vec2(1) - s);
  r->localRect = local;
  Vec2 a = frame.offset + frame.scale * local.min;
  Vec2 b = frame.offset + frame.scale * local.max;
  // A negative scale swaps the corners, so they are sorted again.
  r->canvasRect = {glm::min(a, b), glm::max(a, b)};
  r->scale = frame.scale;
  r->offset = frame.offset;
  r->parentSize = parentSize;
  r->parentScale = parent.scale;
  r->parentOffset = parent.offset;
  r->canvas = &canvas;
  r->driven = forced != nullptr;
  // Added before the children, so that children draw on top.
  for (UiGraphic* g : parts.graphics) {
    if (g->IsActiveAndEnabled()) out.push_back({g, &canvas, frame.alpha, g->raycastTarget && frame.blocks});
  }
  LayoutChildren(node, parts, local, frame, canvas);
}

void UiLayout::LayoutChildren(Node& node, const UiParts& parts, const RectBox& local, const Frame& frame,
                              Canvas& canvas) {
  LayoutGroup* g = Enabled(parts.group);
  if (g == nullptr || parts.rect == nullptr) {
    for (const auto& c : node.Children()) LayoutNode(*c, local, frame, canvas, nullptr);
    return;
  }
  int main = g->direction == LayoutDirection::Horizontal ? 0 : 1;
  RectBox inner{{local.min.x + g->padding.x, local.min.y + g->padding.w},
                {local.max.x - g->padding.y, local.max.y - g->padding.z}};
  struct Item {
    Node* node;
    Vec2 size;
  };
  std::vector<Item> items;
  float total = 0;
  for (const auto& c : node.Children()) {
    if (!InLayout(*c)) continue;
    float w = ChildSize(*c, *g, 0, inner.Width());
    if (main == 1 && g->expandCross) w = inner.Width();
    float h = ChildSize(*c, *g, 1, w);
    if (main == 0 && g->expandCross) h = inner.Height();
    items.push_back({c.get(), {w, h}});
    total += main == 0 ? w : h;
  }
  // Two items of 100 with spacing 20 total 220; in an inner width of 300 with alignment 0.5 the
  // row starts 40 in.
  if (!items.empty()) total += g->spacing * static_cast<float>(items.size() - 1);
  // Start of the block along the main axis; rows run left to right, columns top to bottom.
  float cursor = main == 0 ? inner.min.x + (inner.Width() - total) * g->childAlignment.x
                           : inner.max.y - (inner.Height() - total) * (1 - g->childAlignment.y);
  std::vector<RectBox> placed;
  placed.reserve(items.size());
  for (const Item& it : items) {
    RectBox r;
    if (main == 0) {
      float y0 = inner.min.y + (inner.Height() - it.size.y) * g->childAlignment.y;
      r = {{cursor, y0}, {cursor + it.size.x, y0 + it.size.y}};
      cursor += it.size.x + g->spacing;
    } else {
      float x0 = inner.min.x + (inner.Width() - it.size.x) * g->childAlignment.x;
      // The cursor is the top edge of the next item; y grows upwards, so it moves down.
      r = {{x0, cursor - it.size.y}, {x0 + it.size.x, cursor}};
      cursor -= it.size.y + g->spacing;
    }
    placed.push_back(r);
  }
  // Items keep the order of the children, so one index is enough to match them. Visiting all
  // children in tree order, not the grouped ones first, keeps the draw order.
  size_t k = 0;
  for (const auto& c : node.Children()) {
    if (k < items.size() && items[k].node == c.get()) {
      LayoutNode(*c, local, frame, canvas, &placed[k]);
      ++k;
    } else {
      LayoutNode(*c, local, frame, canvas, nullptr);
    }
  }
}

}  // namespace engine
