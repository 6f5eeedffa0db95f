// Panels: the slide apart and back.
#include "game/level/doors/Panels.h"

#include "engine/tween/TransformTweens.h"

namespace Lumo {

// Remembers where two panels stand when shut and slides them apart along the line between them.
// Both slides aim at points worked out from the closed positions, so an interrupted slide adds no
// drift. Capture must run while the panels are shut.
void Panels::Capture(engine::Node* a, engine::Node* b) {
  first = a;
  second = b;
  if (a != nullptr) closed1 = a->Position();
  if (b != nullptr) closed2 = b->Position();
  const engine::Vec3 d = closed1 - closed2;
  // A missing panel, or two in the same spot, gives no direction; it stays zero and Open aims at
  // the closed positions.
  direction = a != nullptr && b != nullptr && glm::length(d) > 1e-6f ? glm::normalize(d) : engine::Vec3(0.0f);
  captured = true;
}

void Panels::Open(float distance, float seconds) {
  // With panels at x = 2 and x = 0 and a distance of 1, they go to x = 3 and x = -1.
  SlideTo(closed1 + direction * distance, closed2 - direction * distance, seconds);
}

void Panels::Close(float seconds) { SlideTo(closed1, closed2, seconds); }

void Panels::SlideTo(engine::Vec3 to1, engine::Vec3 to2, float seconds) {
  slide1.Kill();
  slide2.Kill();
  if (engine::Node* a = first.Get()) slide1 = engine::tween::Move(*a, to1, seconds);
  if (engine::Node* b = second.Get()) slide2 = engine::tween::Move(*b, to2, seconds);
}

}  // namespace Lumo
