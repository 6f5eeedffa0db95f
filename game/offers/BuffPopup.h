// The buff offers' common popup: its content slides in from the right while the game waits
// (time scale 0) and slides out again before the close is reported and the game goes on. Both
// slides take 0.3 s of real time, so they run while the game is frozen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "framework/popup/ManagerPopup.h"
#include "framework/popup/Popup.h"

namespace Lumo {

class BuffPopup : public Popup {
 public:
  static constexpr float SlideTime = 0.3f;
  /// The content's x outside the screen, and where it stops.
  static constexpr float OutX = 700;
  static constexpr float InX = -100;

  /// The sliding content.
  engine::Handle<engine::UiRect> nContent;

  /// Wires the buttons the first time, shows the popup, freezes the game and slides in.
  void Init() override;
  /// Slides out; then hides the popup, raises EVENT_POPUP_CLOSE with it and lets the game go on.
  void Hide() override;

 protected:
  /// The claim button, wired once with the close buttons to Claim.
  virtual engine::Button* ClaimButton() = 0;
  virtual void Claim() = 0;
  /// Asks for a rewarded ad at `placement`; the answer reaches `answer` while the popup exists.
  template <class T>
  void AskReward(const char* placement, void (T::*answer)(bool));
  /// Shows the popup of type T (template `typeName`) through the scene's popup manager, then
  /// its Init; `onNotShown` when there is no manager or the template cannot be made.
  template <class T>
  static void ShowOf(const char* typeName, std::function<void()> onNotShown);

 private:
  void WireClaim();
  static void AskRewardOf(const char* placement, std::function<void(bool)> answer);
  template <class T>
  static engine::Routine ShowRoutine(engine::Task<T*> show, std::function<void()> onNotShown);
};

template <class T>
void BuffPopup::AskReward(const char* placement, void (T::*answer)(bool)) {
  engine::Handle<T> self(static_cast<T*>(this));
  AskRewardOf(placement, [self, answer](bool ok) {
    if (T* p = self.Get()) (p->*answer)(ok);
  });
}

template <class T>
engine::Routine BuffPopup::ShowRoutine(engine::Task<T*> show, std::function<void()> onNotShown) {
  T* popup = co_await show;
  if (popup != nullptr) {
    popup->Init();
  } else if (onNotShown) {
    onNotShown();
  }
}

template <class T>
void BuffPopup::ShowOf(const char* typeName, std::function<void()> onNotShown) {
  ManagerPopup* manager = ManagerPopup::Instance.Get();
  if (manager == nullptr || !manager->IsActiveAndEnabled()) {
    engine::log::Warn("offers", "no popup manager in the scene: {} is not shown", typeName);
    if (onNotShown) onNotShown();
    return;
  }
  manager->StartRoutine(ShowRoutine<T>(manager->ShowPopup<T>(typeName), std::move(onNotShown)));
}

}  // namespace Lumo
