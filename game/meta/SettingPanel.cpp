// SettingPanel: the toggles, the slider and the ways out of the pause.
#include "game/meta/SettingPanel.h"

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "framework/data/GlobalData.h"
#include "framework/scene/ManagerScene.h"
#include "framework/sound/ManagerSound.h"
#include "game/meta/MetaButtons.h"

namespace Lumo {

// Turns clicks and slider moves into settings, and holds the game's time still while the panel is
// active. A toggle's handler flips its value in GlobalData and calls CheckState, which brings the
// sound manager and the toggle pictures in line with the stored values. The slider changes the
// camera speed at once, but the sensitivity is stored only in Hide. Resume and RestartGame both
// close through Hide, and the deactivation that follows gives the time scale back.
void SettingPanel::ApplySensitivity(ControlAim& target, float v) {
  // At v = 0.5 both axes get 0.5 * 300 + 50 = 200.
  target.SpeedCamX = SpeedOf(v);
  target.SpeedCamY = SpeedOf(v);
}

void SettingPanel::OnStart() {
  WireButton(btnResume, this, &SettingPanel::Resume);
  WireButton(btnClose, this, &SettingPanel::Resume);
  WireButton(btnRestart, this, &SettingPanel::RestartGame);
  WireButton(btnMusic, this, &SettingPanel::BtnMusic_OnClick);
  // The sound toggle plays the click itself, and only when it turns the sound on.
  if (EasyButton* b = btnSound.Get()) {
    // The callback holds a handle rather than a bare pointer, so a click that comes after the
    // panel is gone does nothing.
    engine::Handle<SettingPanel> self(this);
    b->act = [self] {
      if (SettingPanel* p = self.Get()) p->BtnSound_OnClick();
    };
  }
  WireButton(btnVibra, this, &SettingPanel::BtnVibra_OnClick);
  CheckState();
  if (engine::Slider* slider = sliderAim.Get()) {
    engine::Handle<SettingPanel> self(this);
    slider->onValueChanged.Add([self](float v) {
      if (SettingPanel* p = self.Get()) p->ChangeAimValue(v);
    });
    // The listener is already attached here; setting the value without notifying keeps the stored
    // sensitivity from coming back as a user's change.
    slider->SetValueWithoutNotify(GlobalData::Sensitivity());
  }
}

void SettingPanel::OnActivate() {
  GlobalData::isShowPopUp = true;
  engine::World& world = GetWorld();
  // Saves the scale once per freeze. A second activation without a deactivation between would
  // otherwise save the 0 set below, and the game would stay stopped after closing.
  if (!frozen) {
    timeScaleBefore = world.TimeScale();
    frozen = true;
  }
  world.SetTimeScale(0);
}

void SettingPanel::OnDeactivate() {
  if (!frozen) return;
  frozen = false;
  // Gives back the saved scale rather than 1, so a game that ran at 0.5 goes on at 0.5.
  GetWorld().SetTimeScale(timeScaleBefore);
}

void SettingPanel::ShowToggle(const engine::Handle<EasyButton>& btn, bool on) {
  EasyButton* b = btn.Get();
  if (b == nullptr) return;
  if (auto* img = b->GetNode().GetComponent<engine::Image>()) img->SetSprite(on ? sprToggleOn : sprToggleOff);
}

void SettingPanel::CheckState() {
  if (GlobalData::Music()) {
    ManagerSound::ResumeMusic();
  } else {
    ManagerSound::StopMusic();
  }
  ShowToggle(btnMusic, GlobalData::Music());
  if (GlobalData::Sound()) {
    ManagerSound::ResumeSound();
  } else {
    ManagerSound::StopSound();
  }
  ShowToggle(btnSound, GlobalData::Sound());
  ShowToggle(btnVibra, GlobalData::Vibra);
}

void SettingPanel::ChangeAimValue(float v) {
  if (ControlAim* a = aim.Get()) ApplySensitivity(*a, v);
}

void SettingPanel::BtnMusic_OnClick() {
  GlobalData::SetMusic(!GlobalData::Music());
  CheckState();
}

void SettingPanel::BtnSound_OnClick() {
  const bool on = !GlobalData::Sound();
  if (on) {
    // Sound is resumed ahead of the click because the setting is still off at this point and the
    // click should be heard.
    ManagerSound::ResumeSound();
    PlayClick();
  }
  GlobalData::SetSound(on);
  CheckState();
}

void SettingPanel::BtnVibra_OnClick() {
  // Tested before the flip, so the device vibrates only when vibration is being turned on.
  if (!GlobalData::Vibra) engine::Device::Vibrate();
  GlobalData::Vibra = !GlobalData::Vibra;
  CheckState();
}

void SettingPanel::Show() { GetNode().SetActive(true); }

// Closing has to go through here: the pop-up flag and the slider's value are handled in this
// method, not in OnDeactivate.
void SettingPanel::Hide() {
  GlobalData::isShowPopUp = false;
  if (engine::Slider* slider = sliderAim.Get()) GlobalData::SetSensitivity(slider->Value());
  GetNode().SetActive(false);
}

void SettingPanel::RestartGame() {
  // Hiding comes before the reset and the load, while the slider can still be read and the time
  // scale given back.
  Hide();
  GlobalData::Reset();
  ManagerScene::LoadScene(GetWorld().ActiveScene().Name());
}

}  // namespace Lumo
