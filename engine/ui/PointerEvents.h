// Pointers as the interface sees them, and the events it sends to widgets.
//
// Any source feeds PointerSamples (the window's touches and mouse, tests, the autoplay player):
// one sample per pointer per frame, screen pixels with the origin at the bottom left.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Node;

enum class PointerPhase {
  /// Pressed this frame.
  Began,
  /// Still pressed, moved.
  Moved,
  /// Still pressed, not moved.
  Stationary,
  /// Lifted this frame.
  Ended,
  /// Lost without a lift (focus loss, gesture taken by the system): no click.
  Canceled,
  /// Over the screen but not pressed (a mouse).
  Hover
};

struct PointerSample {
  int id = 0;
  Vec2 position{0};
  PointerPhase phase = PointerPhase::Began;
};

enum class PointerEventKind : uint8_t { Down, Up, Click, Enter, Exit, Drag };

struct PointerEvent {
  PointerEventKind kind = PointerEventKind::Down;
  int pointerId = 0;
  /// Screen pixels, origin at the bottom left.
  Vec2 position{0};
  /// Movement since the previous event of this pointer, pixels.
  Vec2 delta{0};
  Vec2 pressPosition{0};
  /// What the pointer is over now (may differ from the receiver while it holds the pointer).
  Node* hovered = nullptr;
};

/// Mixed into a component that wants pointer events. The interface sends an event to the
/// nearest node, from the hit node upwards, with a component that handles that kind.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(PointerEventKind) const { return true; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace engine
