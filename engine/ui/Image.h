// A coloured or pictured rectangle of the interface, with partial fills for bars and timers.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
/// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 the side it
/// starts from (Top is twelve o'clock), turning clockwise.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class Image : public UiGraphic {
 public:
  /// Picture key ("ui/button.png", or one made at run time); "" draws the plain colour.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  /// 0..1 of the image shown by the fill method.
  float fillAmount = 1;

  float FillAmount() const { return fillAmount; }
  /// Clamped to 0..1.
  void SetFillAmount(float value);
  void SetSprite(std::string key);

  /// The picture's size in pixels, read from its file once; zero without a readable picture.
  Vec2 NativeSize();
  /// Sizes the rectangle to the picture's natural size; false (and unchanged) without one.
  bool SetNativeSize();
  /// The natural size limited to at most maxWidth wide and maxHeight high (each on its own).
  bool SetNativeSize(float maxWidth, float maxHeight);

  /// The part of `rect` a horizontal or vertical fill shows; the whole of it otherwise.
  RectBox FilledRect(const RectBox& rect) const;
  /// For Radial360: the angles, in degrees clockwise from twelve o'clock, that are shown.
  void RadialSpan(float& startDegrees, float& sweepDegrees) const;

 private:
  std::string sizeOf;
  Vec2 nativeSize{0};
};

/// An image showing what a render-to-texture camera on `camera` drew last frame (a menu's 3D
/// preview); its colour alone until the camera has drawn.
class CameraImage : public Image {
 public:
  Handle<Node> camera;
};

}  // namespace engine
