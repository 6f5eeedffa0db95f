// The layout pass: rectangles from anchors, layout groups and preferred sizes, per canvas.
#pragma once

#include <vector>

#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;
class Node;

class UiLayout {
 public:
  /// Lays out one canvas and appends its graphics, in draw order, to `out`.
  static void LayoutCanvas(Canvas& canvas, const UiScreen& screen, std::vector<UiDrawItem>& out);
  /// What a node asks a layout group for: width (axis 0) or height (axis 1), given the width
  /// it will get when asking for height.
  static float Preferred(Node& node, int axis, float givenWidth);

 private:
  struct Frame {
    Vec2 scale{1};
    Vec2 offset{0};
    float alpha = 1;
    bool blocks = true;
  };
  static void LayoutNode(Node& node, const RectBox& parentLocal, const Frame& parent, Canvas& canvas,
                         const UiScreen& screen, std::vector<UiDrawItem>& out, const RectBox* forced);
  static void LayoutChildren(Node& node, const RectBox& local, const Frame& frame, Canvas& canvas,
                             const UiScreen& screen, std::vector<UiDrawItem>& out);
};

}  // namespace engine
