// Picks the interface scaler's match for wide screens: width up to the standard aspect, height
// beyond it.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace Lumo {

class ResolutionFixer : public engine::Component {
 public:
  engine::Handle<engine::Canvas> canvasScaler;
  int screenWithStandard = 1920;
  int screenHeightStandard = 1080;
  std::function<void()> OnChangeSize;

  /// Matches the width (0) when the screen is as wide as the standard or narrower, the height
  /// (1) otherwise; then calls OnChangeSize.
  void Fix();
  /// The same on a given screen size.
  void Fix(int width, int height);
  void OnActivate() override { Fix(); }
};

}  // namespace Lumo
