// A rectangle of the interface: anchors in its parent, pivot, size and anchored position.
// The layout pass of UiSystem writes the resulting rectangle in canvas units and pixels.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

/// An axis-aligned box; y grows upwards.
struct RectBox {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  /// Edges included, so neighbouring rectangles both claim a point on the shared edge.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
 public:
  /// Corners of the anchor box as fractions of the parent rectangle (0,0 bottom left).
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  /// The point of the rectangle that the anchored position places and that scaling keeps fixed.
  Vec2 pivot{0.5f};
  /// Size beyond the anchor box; the full size when both anchors coincide.
  Vec2 sizeDelta{100, 100};
  /// Offset of the pivot from its point in the anchor box, in canvas units.
  Vec2 anchoredPosition{0};

  Vec2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(Vec2 value) { anchoredPosition = value; }
  Vec2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vec2 value) { sizeDelta = value; }
  /// Sets the size along one axis whatever the anchors (0 width, 1 height).
  void SetSizeWithCurrentAnchors(int axis, float size);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Anchors filling the parent, no offset.
  void Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
  }

  // Results of the last layout pass.
  /// In the parent's unscaled space (canvas units), before this node's own scale.
  const RectBox& LocalRect() const { return localRect; }
  /// In canvas units, with the scales of this node and its ancestors applied.
  const RectBox& CanvasRect() const { return canvasRect; }
  /// In screen pixels, origin at the bottom left.
  RectBox ScreenRect() const;
  /// The canvas this rectangle was last laid out in; null before the first layout.
  Canvas* LaidOutCanvas() const { return canvas; }
  /// Canvas units per unit of this rectangle's own space (the product of the scales above it).
  Vec2 WorldScale() const { return scale; }
  /// True when a layout group placed this rectangle last time, overriding anchors and offsets.
  bool DrivenByLayout() const { return driven; }
  /// Where the pivot was in canvas units at the last layout.
  Vec2 CanvasPivot() const;
  /// Moves the anchored position so that the pivot lands on a canvas point (another widget's
  /// pivot, say), by the last layout's placement of the parent.
  void SetCanvasPivot(Vec2 canvasPoint);

 private:
  friend class UiLayout;
  RectBox localRect;
  RectBox canvasRect;
  Vec2 scale{1};
  Vec2 offset{0};
  Vec2 parentSize{0};
  Vec2 parentScale{1};
  Vec2 parentOffset{0};
  Canvas* canvas = nullptr;
  bool driven = false;
};

/// Keeps its rectangle on the screen's safe area (clear of notches and rounded corners).
class SafeArea : public Component {};

}  // namespace engine
