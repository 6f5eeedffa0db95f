// The "NO CONNECTION" panel: over everything, it takes every pointer; its close button checks
// again and hides it (it comes back if that check fails too).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/input/EasyTouch.h"

namespace Lumo {

/// Main thread only.
class CheckNetWorkPanel : public engine::Component {
 public:
  engine::Handle<EasyButton> btnClose;

  /// On screen; headless, the scripted user closes it.
  void Show();
  void Hide();
  bool IsShown() const;
  /// The close button: a new check, then the panel goes.
  void CloseClick();

  void OnCreate() override;
};

}  // namespace Lumo
