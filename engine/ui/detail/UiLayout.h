// The layout pass: rectangles from anchors, layout groups and preferred sizes, per canvas.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiSystem.h"

namespace engine {

class AlphaGroup;
class Canvas;
class Image;
class LayoutElement;
class LayoutGroup;
class Node;
class Text;

/// The interface components of one node, found once per change of the world's structure
/// (looking them up every frame costs more than the layout itself).
struct UiParts {
  UiRect* rect = nullptr;
  LayoutGroup* group = nullptr;
  LayoutElement* element = nullptr;
  Text* text = nullptr;
  Image* image = nullptr;
  bool safeArea = false;
  std::vector<AlphaGroup*> alphaGroups;
  std::vector<UiGraphic*> graphics;
};

class UiPartsCache {
 public:
  /// Rebuilds when nodes or components came, went or moved since the last call.
  void Refresh(World& world);
  const UiParts& Of(const Node& node);
  /// Every canvas in the loaded scenes, active or not, in tree order.
  const std::vector<Canvas*>& Canvases() const { return canvases; }

 private:
  void Collect(const Node& node);
  uint64_t version = 0;
  std::unordered_map<const Node*, UiParts> parts;
  std::vector<Canvas*> canvases;
};

class UiLayout {
 public:
  UiLayout(UiPartsCache& cache, const UiScreen& screen, std::vector<UiDrawItem>& out)
      : cache(cache), screen(screen), out(out) {}
  /// Lays out one canvas and appends its graphics, in draw order.
  void LayoutCanvas(Canvas& canvas);
  /// What a node asks a layout group for: width (axis 0) or height (axis 1), given the width
  /// it will get when asking for height.
  float Preferred(const Node& node, int axis, float givenWidth);

 private:
  struct Frame {
    Vec2 scale{1};
    Vec2 offset{0};
    float alpha = 1;
    bool blocks = true;
  };
  void LayoutNode(Node& node, const RectBox& parentLocal, const Frame& parent, Canvas& canvas, const RectBox* forced);
  void LayoutChildren(Node& node, const UiParts& parts, const RectBox& local, const Frame& frame, Canvas& canvas);
  bool InLayout(const Node& child);
  float ChildSize(const Node& child, const LayoutGroup& g, int axis, float givenWidth);

  UiPartsCache& cache;
  const UiScreen& screen;
  std::vector<UiDrawItem>& out;
};

}  // namespace engine
