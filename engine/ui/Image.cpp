// Image fills and natural sizes.
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/picture/Picture.h"

namespace engine {

// Writing the public field directly skips this clamp, and the fill methods below use the value as
// it stands.
void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetSprite(std::string key) { sprite = std::move(key); }

// The result is cached by sprite key. The key is stored before the read, so an unreadable picture
// gives zero and one warning, not one per call. A picture that changes under the same key keeps
// its old size here until another key has been asked for.
Vec2 Image::NativeSize() {
  if (sizeOf == sprite) return nativeSize;
  sizeOf = sprite;
  nativeSize = Vec2(0);
  if (sprite.empty()) return nativeSize;
  int w = 0;
  int h = 0;
  std::string error;
  if (!PictureSize(sprite, w, h, error)) {
    log::Warn("ui", "image '{}': picture '{}' cannot be read ({})", GetNode().Name(), sprite, error);
    return nativeSize;
  }
  nativeSize = Vec2(static_cast<float>(w), static_cast<float>(h));
  return nativeSize;
}

// Axis 0 is the width and axis 1 the height.
bool Image::SetNativeSize() {
  Vec2 size = NativeSize();
  UiRect* rect = Rect();
  if (rect == nullptr || size.x <= 0 || size.y <= 0) return false;
  rect->SetSizeWithCurrentAnchors(0, size.x);
  rect->SetSizeWithCurrentAnchors(1, size.y);
  return true;
}

// The first call applies the full size and also proves that the rectangle exists. The limits do
// not keep proportions: 400x100 limited to 200x200 becomes 200x100.
bool Image::SetNativeSize(float maxWidth, float maxHeight) {
  if (!SetNativeSize()) return false;
  UiRect* rect = Rect();
  Vec2 size = NativeSize();
  size.x = std::min(size.x, maxWidth);
  size.y = std::min(size.y, maxHeight);
  rect->SetSizeWithCurrentAnchors(0, size.x);
  rect->SetSizeWithCurrentAnchors(1, size.y);
  return true;
}

// For x from 0 to 200 and an amount of 0.25, Left shows 0 to 50 and Right shows 150 to 200. An
// origin that does not fit the method acts as Left or Bottom.
RectBox Image::FilledRect(const RectBox& r) const {
  RectBox out = r;
  float a = fillAmount;
  if (fillMethod == FillMethod::Horizontal) {
    if (fillOrigin == FillOrigin::Right) {
      out.min.x = r.max.x - r.Width() * a;
    } else {
      out.max.x = r.min.x + r.Width() * a;
    }
  } else if (fillMethod == FillMethod::Vertical) {
    if (fillOrigin == FillOrigin::Top) {
      out.min.y = r.max.y - r.Height() * a;
    } else {
      out.max.y = r.min.y + r.Height() * a;
    }
  }
  return out;
}

// Starting at Top with an amount of 0.25 gives start 0 and sweep 90. Other fill methods get the
// full 360 degrees.
void Image::RadialSpan(float& start, float& sweep) const {
  switch (fillOrigin) {
    case FillOrigin::Top: start = 0; break;
    case FillOrigin::Right: start = 90; break;
    case FillOrigin::Bottom: start = 180; break;
    case FillOrigin::Left: start = 270; break;
  }
  sweep = 360.0f * (fillMethod == FillMethod::Radial360 ? fillAmount : 1.0f);
}

}  // namespace engine
