// Two door panels that slide apart along the line between them and back to where they were.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace Lumo {

/// Main thread only.
class Panels {
 public:
  /// Takes the panels' closed positions (either may be missing) and the direction they open in.
  void Capture(engine::Node* first, engine::Node* second);
  /// Slides the first panel to closed + D × `distance` and the second to closed − D × `distance`
  /// over `seconds`, killing a slide still running.
  void Open(float distance, float seconds);
  /// Slides both back to their closed positions over `seconds`, killing a slide still running.
  void Close(float seconds);
  bool Captured() const { return captured; }
  engine::Vec3 ClosedFirst() const { return closed1; }
  engine::Vec3 ClosedSecond() const { return closed2; }

 private:
  void SlideTo(engine::Vec3 to1, engine::Vec3 to2, float seconds);
  engine::Handle<engine::Node> first, second;
  engine::Vec3 closed1{0.0f}, closed2{0.0f}, direction{0.0f};
  engine::TweenHandle slide1, slide2;
  bool captured = false;
};

}  // namespace Lumo
