// The pause panel: music, sound and vibration toggles, the camera sensitivity slider, resume
// and restart. The game stands still while it is open.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "framework/input/EasyTouch.h"
#include "game/player/Controls.h"

namespace Lumo {

class SettingPanel : public engine::Component {
 public:
  /// Camera speed at sensitivity 0, and what sensitivity 1 adds.
  static constexpr float kSpeedMin = 50;
  static constexpr float kSpeedRange = 300;

  engine::Handle<EasyButton> btnResume;
  engine::Handle<EasyButton> btnRestart;
  engine::Handle<EasyButton> btnMusic;
  engine::Handle<EasyButton> btnSound;
  engine::Handle<EasyButton> btnVibra;
  engine::Handle<EasyButton> btnClose;
  /// Picture keys of the toggles' images.
  std::string sprToggleOn;
  std::string sprToggleOff;
  engine::Handle<ControlAim> aim;
  engine::Handle<engine::Slider> sliderAim;

  void OnStart() override;
  /// Holds the screen and stops the game.
  void OnActivate() override;
  void OnDeactivate() override;

  void CheckState();
  void ChangeAimValue(float v);
  void Resume() { Hide(); }
  void RestartGame();
  void Hide();
  void Show();
  bool IsShown() const { return GetNode().ActiveInHierarchy(); }
  void BtnMusic_OnClick();
  void BtnSound_OnClick();
  void BtnVibra_OnClick();

  /// The camera speed of sensitivity `v`.
  static float SpeedOf(float v) { return v * kSpeedRange + kSpeedMin; }
  /// Both camera speeds of `target` from sensitivity `v`.
  static void ApplySensitivity(ControlAim& target, float v);

 private:
  void ShowToggle(const engine::Handle<EasyButton>& btn, bool on);
  bool frozen = false;
  double timeScaleBefore = 1;
};

}  // namespace Lumo
