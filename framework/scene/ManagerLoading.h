// The loading curtain: a full-screen interface group faded in and out around scene changes, on a
// timer group of its own; after a scene failed to load for good it shows the error and a Retry.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/timer/ManagerTimer.h"

namespace Lumo {

/// Main thread only. The first curtain is `Instance` (weak); a later copy deactivates itself.
class ManagerLoading : public engine::Component {
 public:
  static inline engine::Handle<ManagerLoading> Instance;
  /// The timer key of both sequences, so starting one replaces the other.
  static constexpr const char* kTimerKey = "LOADING";

  engine::Handle<engine::AlphaGroup> canvasLoadScene;
  engine::Handle<engine::Node> imgLoadScene;
  engine::Handle<engine::Node> LoadConnect;
  /// The error panel: its text and its Retry button (both may be absent: then only logged).
  engine::Handle<engine::Node> nError;
  engine::Handle<engine::Text> txtError;
  engine::Handle<engine::Button> btnRetry;
  std::unique_ptr<ManagerTimer> managerTimer;

  /// Fades the curtain up and down over `time` s each and then calls `act`; without a curtain
  /// `act` runs at once.
  static void ShowLoadScene(std::function<void()> act, float time);
  /// Fades it up and down and leaves it transparent and not blocking; nothing without a curtain.
  static void HideLoadScene(float time);
  static void ShowConnecting();
  static void HideConnecting();
  /// The curtain blocks input.
  static bool IsShow();
  /// The curtain's alpha is exactly 1.
  static bool IsShowDone();
  /// Shows `message` on the curtain with a Retry button calling `retry`; without a curtain only logs.
  static void ShowError(const std::string& message, std::function<void()> retry);
  static ManagerLoading* Live();

  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void SetAlpha(float value);
  void SetImage(bool shown);
  void HideError();
};

}  // namespace Lumo
