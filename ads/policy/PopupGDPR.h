// The consent notice, shown once per installation before the ads start: Agree stores 1 under
// the mediation network's consent key, Disagree 2; either starts the ads. It is a child of the
// ad controller, so a scene change keeps it, and it takes every pointer while it is up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/input/EasyTouch.h"

namespace Lumo {

/// Main thread only.
class PopupGDPR : public engine::Component {
 public:
  /// The stored integer that marks the notice as answered on this installation.
  static constexpr const char* kShownKey = "showGDPR";
  static constexpr int kAgree = 1;
  static constexpr int kDisagree = 2;

  engine::Handle<EasyButton> btnAgree;
  engine::Handle<EasyButton> btnNoAgree;

  /// Wires the two buttons (once) and puts the notice on screen.
  void SetUp();
  /// On screen; headless, the scripted user answers it.
  void Show();
  void Hide();
  bool IsShown() const;
  /// The answer: stored with the answered mark, then the ads start.
  void Answer(bool agree);

  void OnCreate() override;

 private:
  bool wired = false;
  bool answered = false;
};

}  // namespace Lumo
