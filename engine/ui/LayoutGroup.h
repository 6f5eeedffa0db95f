// Lines children up in a row or a column (lists, banners), sized from their preferred sizes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LayoutDirection { Horizontal = 0, Vertical = 1 };

/// Overrides what a child of a layout group asks for; -1 leaves a value to the child's content.
class LayoutElement : public Component {
 public:
  float preferredWidth = -1;
  float preferredHeight = -1;
  /// Left out of the group's layout; keeps its own anchors.
  bool ignoreLayout = false;

  float PreferredWidth() const { return preferredWidth; }
  void SetPreferredWidth(float value) { preferredWidth = value; }
  float PreferredHeight() const { return preferredHeight; }
  void SetPreferredHeight(float value) { preferredHeight = value; }
};

class LayoutGroup : public Component {
 public:
  LayoutDirection direction = LayoutDirection::Vertical;
  /// Left, right, top, bottom.
  Vec4 padding{0};
  float spacing = 0;
  /// Where the block of children sits in the group: x 0 left .. 1 right, y 0 bottom .. 1 top.
  Vec2 childAlignment{0, 1};
  /// Gives each child its preferred width (height); otherwise the child keeps its own.
  bool controlChildWidth = true;
  bool controlChildHeight = true;
  /// Stretches children across the group on the axis across the direction.
  bool expandCross = false;
  /// Sizes the group itself to its content (a banner that grows with its text).
  bool fitWidth = false;
  bool fitHeight = false;
};

}  // namespace engine
