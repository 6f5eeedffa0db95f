// The root of an interface tree: how canvas units map to screen pixels, and draw order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
 public:
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// The resolution the layouts were made for.
  Vec2 referenceResolution{1920, 1080};
  /// 0 matches the width, 1 the height; values between blend the two in log space.
  float matchWidthOrHeight = 0;
  /// Chooses the match by aspect each layout: a screen as wide as the reference or narrower
  /// matches the width, a wider one the height.
  bool matchByAspect = false;
  /// Pixels per canvas unit with ConstantPixelSize.
  float scaleFactor = 1;
  /// Higher draws on top and is hit first.
  int sortOrder = 0;

  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float value) { matchWidthOrHeight = value; }

  /// Pixels per canvas unit after the last layout.
  float Scale() const { return scale; }
  /// The canvas area in canvas units (the screen divided by the scale).
  Vec2 Size() const { return size; }
  Vec2 ScreenSize() const { return screen; }
  /// Canvas units to pixels and back.
  Vec2 ToScreen(Vec2 canvasPoint) const { return canvasPoint * scale; }
  Vec2 ToCanvas(Vec2 screenPoint) const { return scale > 0 ? screenPoint / scale : screenPoint; }

  /// Pixels per canvas unit for a screen, by the scaler's rules.
  static float ComputeScale(Vec2 screen, Vec2 reference, float match);
  /// The match that the aspect rule picks: 0 when the screen is as wide as the reference or
  /// narrower, 1 when wider. The comparison uses float division of the sizes.
  static float MatchForAspect(int screenWidth, int screenHeight, int referenceWidth, int referenceHeight);

 private:
  friend class UiLayout;
  float scale = 1;
  Vec2 size{0};
  Vec2 screen{0};
};

}  // namespace engine
