// Drives the interface as a player would, for tests and the autoplay player: find a widget by
// name, click or drag it through the real hit testing, and read its text.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Node;
class World;

class UiProbe {
 public:
  explicit UiProbe(World& world, double frameTime = 1.0 / 60.0) : world(world), dt(frameTime) {}

  /// The first node with this name in the loaded scenes (depth first), or null.
  Node* Find(std::string_view name) const;
  /// The centre of the named widget's rectangle in screen pixels (after a layout pass).
  bool CenterOf(std::string_view name, Vec2& out) const;
  /// Presses and lifts at the centre of the named widget, one frame each. False, with nothing
  /// pressed, when it is missing or hidden; false too when something else is on top of it at that
  /// point (the press then goes to what is on top, as it would for a player).
  bool Click(std::string_view name, int pointerId = 0);
  /// Presses the named widget, moves by `offset` pixels in `steps` frames and lifts.
  bool Drag(std::string_view name, Vec2 offset, int steps = 4, int pointerId = 0);
  /// The text of the node's text component (or the first one below it) without markup; "" when
  /// there is none.
  std::string ReadText(std::string_view name) const;

 private:
  World& world;
  double dt;
};

}  // namespace engine
