// Rectangle sizes and screen placement.
#include "engine/ui/UiRect.h"

#include "engine/ui/Canvas.h"

namespace engine {

RectBox UiRect::ScreenRect() const {
  if (canvas == nullptr) return canvasRect;
  return {canvas->ToScreen(canvasRect.min), canvas->ToScreen(canvasRect.max)};
}

void UiRect::SetSizeWithCurrentAnchors(int axis, float size) {
  int a = axis == 0 ? 0 : 1;
  sizeDelta[a] = size - parentSize[a] * (anchorMax[a] - anchorMin[a]);
}

Vec2 UiRect::CanvasPivot() const {
  Vec2 local = localRect.min + localRect.Size() * pivot;
  return offset + scale * local;
}

void UiRect::SetCanvasPivot(Vec2 canvasPoint) {
  if (canvas == nullptr || parentScale.x == 0 || parentScale.y == 0) return;
  // Scaling about the pivot leaves the pivot where the parent's space puts it.
  Vec2 now = localRect.min + localRect.Size() * pivot;
  Vec2 wanted = (canvasPoint - parentOffset) / parentScale;
  anchoredPosition += wanted - now;
}

}  // namespace engine
