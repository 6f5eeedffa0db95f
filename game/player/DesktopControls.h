// The desktop's keys for the touch widgets: W A S D or the arrows drag the stick 100 pixels that
// way, C holds the fly-down button, F and G click the jetpack and shield buttons. A key acts only
// while its widget is shown and a click at its centre would reach it, and never while a text field
// or the console holds the keyboard.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Lumo {

class EasyTouch;

/// False while a text field has focus or the console is open (the keyboard is theirs).
bool KeyboardFree(engine::World& world);
/// True when the widget's node is shown and a click at its centre reaches it; false for none.
bool WidgetReachable(engine::World& world, const engine::Component* widget);
/// The key held, the keyboard free, and the widget reachable (or no widget in the scene at all).
bool KeyHeldFor(engine::World& world, engine::Key key, const engine::Component* widget);

/// On the LogicControl node. It also captures the mouse when the scene starts: captured, its
/// motion drags the camera area and its buttons click the hand buttons. Escape, focus loss, a
/// panel or a paused game release it; it comes back when the panel goes, or on a click that
/// reaches nothing but the camera area.
class DesktopControls : public engine::Component {
 public:
  static constexpr float kStickPixels = 100;
  void OnStart() override;
  void OnFrame() override;
  void OnFocus(bool focused) override;
  void OnDestroyed() override;

  /// The stick offset the keys ask for this frame, pixels (zero when none is held).
  engine::Vec2 KeyStick(engine::World& world) const;

 private:
  bool stickByKeys = false;
  engine::Vec2 stickCentre{0.0f};
  engine::Vec2 lastStick{0.0f};
  bool optionByKey = false;
  bool captureOnReturn = false;
  void UpdateCapture();
};

}  // namespace Lumo
