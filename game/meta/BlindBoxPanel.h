// The checkpoint reward panel: each new checkpoint fills the bar by a third; a full bar opens the
// box, which draws a skin the player does not own and offers it for a rewarded ad.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ManagerEvent.h"
#include "framework/input/EasyTouch.h"
#include "framework/timer/ManagerTimer.h"
#include "game/meta/BlindBox.h"

namespace Lumo {

class BlindBoxPanel : public engine::Component {
 public:
  static constexpr const char* kPlacement = "Blind_Box_Panel";
  static constexpr const char* kSuffix = "% to your new BLINDBOX!";
  static constexpr float kStep = 0.33333334f;
  static constexpr float kOpenTime = 0.8f;
  static constexpr float kCloseTime = 0.5f;
  /// Game seconds from the box opening to the get-skin button, and from it to the no-thanks one.
  static constexpr double kGetSkinAfter = 2.5;
  static constexpr double kNoThanksAfter = 1.0;
  static constexpr float kButtonGrow = 0.5f;
  static constexpr const char* kTurnOnKey = "TurnOnBtn";
  static constexpr const char* kGetSkinKey = "GetSkinBtn";

  engine::Handle<EasyButton> btnContinueProgress;
  engine::Handle<EasyButton> btnNoThanks;
  engine::Handle<EasyButton> btnGetSkin;
  engine::Handle<EasyButton> btnContinueUnlock;
  engine::Handle<engine::Text> txtProgressValue;
  engine::Handle<engine::Node> nBlindBox;
  engine::Handle<engine::Node> nNewSkin;
  engine::Handle<engine::Node> nUnlock;
  engine::Handle<engine::Node> nVisual;
  engine::Handle<engine::Node> imgBG;
  engine::Handle<engine::Node> camPreview;
  engine::Handle<engine::Image> fillImage;
  engine::Handle<BlindBox> blindBox;
  bool isSetValue = false;
  bool isHide = false;
  float currentValue = 0;
  float targetValue = 0;
  /// Progress units per second.
  float speed = 1;
  int32_t numSkinReward = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  /// On EVENT_CHECK_POINT (the argument is ignored).
  void SetInfo(const EventArg& e);
  void UpdateUI();
  void SetProgress(float value01);
  void GetSkinReward();
  void TurnOnBtnNoThank();
  void GetSkin(bool granted);
  void BtnGetSkin_OnClick();
  void ClosePanel();
  void BtnContinue_OnClick();
  void Hide();

  /// The panel holds the screen (from its opening to the start of its closing).
  bool IsOpen() const { return isOpen; }
  /// The panel's own timer group (the get-skin and no-thanks buttons).
  ManagerTimer& Timers();

  /// The progress text of `value01`: whole percent, halves to even, then the suffix.
  static std::string ProgressText(float value01);

 private:
  std::unique_ptr<ManagerTimer> timers;
  bool isOpen = false;
};

}  // namespace Lumo
