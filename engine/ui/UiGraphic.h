// Base of what the interface draws (images, text): a colour and whether it catches the pointer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UiRect;

class UiGraphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Hit by pointers; a hit graphic hides every graphic under it from the pointer.
  bool raycastTarget = true;
  /// Multiplies the colour when drawn; a widget on the same node sets it by state (pressed,
  /// disabled), so the graphic's own colour stays what the scene or the game set.
  Color tint{1, 1, 1, 1};

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  float Alpha() const { return color.a; }
  void SetAlpha(float value) { color.a = value; }
  /// The rectangle on the same node (every graphic needs one).
  UiRect* Rect() const;
};

}  // namespace engine
