// The reference-resolution scaler.
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float Canvas::ComputeScale(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float byWidth = screen.x / reference.x;
  float byHeight = screen.y / reference.y;
  if (match <= 0) return byWidth;
  if (match >= 1) return byHeight;
  // Blending in log space keeps a screen twice as wide and half as high at the same scale.
  float blended = std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match;
  return std::exp2(blended);
}

float Canvas::MatchForAspect(int screenWidth, int screenHeight, int referenceWidth, int referenceHeight) {
  if (screenHeight <= 0 || referenceHeight <= 0) return 0;
  float screenAspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  float referenceAspect = static_cast<float>(referenceWidth) / static_cast<float>(referenceHeight);
  return screenAspect <= referenceAspect ? 0.0f : 1.0f;
}

}  // namespace engine
