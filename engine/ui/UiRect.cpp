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

}  // namespace engine
