// BlindBoxPanel: opening on a checkpoint, the bar, the draw, the reward and the ways out.
#include "game/meta/BlindBoxPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/AdsController.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "framework/data/GlobalData.h"
#include "framework/util/Ez.h"
#include "game/meta/MetaButtons.h"
#include "norvo/analytics/NAdLog.h"

namespace Lumo {

namespace {

// Opens a reward panel on each checkpoint event, fills a progress bar by one step and, when it is
// full, offers a skin the player does not own for a rewarded video. SetInfo opens the panel and
// stores the new progress, OnFrame moves the bar and then shows the continue buttons or starts the
// draw, and GetSkin grants the result. The closing buttons all end in Hide, which prepares the
// panel for its next opening. Progress is stored in GlobalData as whole percent, while the panel
// counts from 0 to 1.
void ScaleNow(const engine::Handle<engine::Node>& h, float s) {
  if (engine::Node* n = h.Get()) {
    n->GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*n));
    n->SetLocalScale(engine::Vec3(s));
  }
}

template <class T>
engine::Node* NodeOf(const engine::Handle<T>& h) {
  if (T* t = h.Get()) return &t->GetNode();
  return nullptr;
}

int32_t CurrentLevel() { return GlobalData::CheckPoint().ID; }

}  // namespace

// Made on first use and then kept, so a Set and a later Stop with the same key reach the same
// group.
ManagerTimer& BlindBoxPanel::Timers() {
  if (!timers) timers = std::make_unique<ManagerTimer>();
  return *timers;
}

void BlindBoxPanel::OnCreate() {
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_POINT, EventCallback::Of(this, &BlindBoxPanel::SetInfo));
}

void BlindBoxPanel::OnDestroyed() {
  // A scene left while the panel holds the screen must not leave the next one's player frozen.
  if (isOpen) GlobalData::isShowPopUp = false;
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHECK_POINT, EventCallback::Of(this, &BlindBoxPanel::SetInfo));
}

void BlindBoxPanel::OnStart() {
  WireButton(btnContinueProgress, this, &BlindBoxPanel::ClosePanel);
  WireButton(btnNoThanks, this, &BlindBoxPanel::ClosePanel);
  WireButton(btnGetSkin, this, &BlindBoxPanel::BtnGetSkin_OnClick);
  WireButton(btnContinueUnlock, this, &BlindBoxPanel::BtnContinue_OnClick);
  // A checkpoint event may have opened the panel before this runs; ScaleNow would then kill the
  // opening tween and hide the panel.
  if (!isOpen) {
    ScaleNow(nVisual, 0);
    if (engine::Node* b = NodeOf(btnGetSkin)) b->SetLocalScale(engine::Vec3(0));
  }
}

std::string BlindBoxPanel::ProgressText(float value01) {
  // Rounds because floats fall just short: 0.35f times 100 is about 34.9999994, which would be cut
  // to 34 but rounds to 35.
  return std::to_string(RoundHalfEven(static_cast<double>(value01) * 100.0)) + kSuffix;
}

void BlindBoxPanel::UpdateUI() {
  if (engine::Image* fill = fillImage.Get()) fill->SetFillAmount(currentValue);
  if (engine::Text* t = txtProgressValue.Get()) t->SetText(ProgressText(currentValue));
}

// Stores the new percent at once, before the bar has moved, so the step counts even if the panel
// goes away during the animation.
void BlindBoxPanel::SetProgress(float value01) {
  targetValue = std::clamp(value01, 0.0f, 1.0f);
  GlobalData::SetBlindBoxStatus(RoundHalfEven(static_cast<double>(value01) * 100.0));
}

void BlindBoxPanel::SetInfo(const EventArg&) {
  // With every skin owned no panel opens, and the banner stays as it was: hidden here, nothing
  // would show it again for the rest of the run.
  if (GlobalData::ListSkin().size() > 15) return;
  if (AdsController* ads = AdsController::instance.Get()) ads->HideBannerAd();
  isOpen = true;
  GlobalData::isShowPopUp = true;
  SetShown(camPreview, true);
  SetShown(imgBG, true);
  GetNode().SetActive(true);
  // The bar starts from the progress before this checkpoint: a stored 40 shows 0.4, and the step
  // is added only once the panel has opened.
  currentValue = static_cast<float>(GlobalData::BlindBoxStatus()) / 100.0f;
  SetShown(btnNoThanks, false);
  UpdateUI();
  engine::Node* visual = nVisual.Get();
  engine::Handle<BlindBoxPanel> self(this);
  // Runs when the opening tween completes, or at once when there is no visual node. Until it sets
  // isSetValue, OnFrame leaves the bar still.
  auto opened = [self] {
    BlindBoxPanel* p = self.Get();
    if (p == nullptr) return;
    if (BlindBox* box = p->blindBox.Get()) box->ResetBlindBox();
    const float stored = static_cast<float>(GlobalData::BlindBoxStatus()) / 100.0f;
    p->targetValue = stored;
    p->isSetValue = true;
    // Replaces the target set above with the stored value plus one step, which gives OnFrame a
    // distance to cover.
    p->SetProgress(stored + kStep);
    if (BlindBox* box = p->blindBox.Get()) {
      if (engine::Animator* a = box->anim.Get()) {
        p->GetWorld().GetSystem<engine::TweenSystem>().RestartTarget(engine::TweenTarget(a->GetNode()));
      }
    }
  };
  if (visual == nullptr) {
    opened();
    return;
  }
  // A closing tween may still be running on the same node and would work against the opening one.
  GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*visual));
  engine::tween::Scale(*visual, engine::Vec3(1), kOpenTime).SetEase(engine::Ease::OutBack).OnComplete(opened);
}

void BlindBoxPanel::OnFrame() {
  if (!isSetValue) return;
  if (std::fabs(currentValue - targetValue) > 0.001f) {
    const float step = static_cast<float>(GetWorld().Time().deltaTime) * speed;
    const float left = targetValue - currentValue;
    // Lands exactly on the target when less than one step is left. With target 0.6 and step 0.05,
    // 0.4 goes to 0.45, but 0.58 goes to 0.6; a full step there would overshoot and swing back.
    currentValue = std::fabs(left) <= step ? targetValue : currentValue + (left > 0 ? step : -step);
    UpdateUI();
    return;
  }
  // Compared with 0.99 and not 1, because the bar counts as arrived within 0.001 of its target.
  if (currentValue > 0.99f) {
    SetShown(nBlindBox, false);
    SetShown(nNewSkin, true);
    // Both values go to 0 so that the next frame finds the bar at rest and empty, and does not
    // draw a second skin.
    currentValue = 0;
    targetValue = 0;
    if (engine::Image* fill = fillImage.Get()) fill->SetFillAmount(0);
    GlobalData::SetBlindBoxStatus(0);
    if (BlindBox* box = blindBox.Get()) box->PlayAnim(BlindBox::kOpen);
    GetSkinReward();
    return;
  }
  // OnFrame keeps running until the closing tween ends; without this flag it would bring back the
  // buttons that BtnContinue_OnClick has just hidden.
  if (!isHide) {
    SetShown(btnContinueProgress, true);
    SetShown(btnContinueUnlock, true);
  }
}

// Collects the ids not yet owned and picks one at random: with 0 and 2 owned, the choice is among
// 1, 3 and the ids after. The pick is only shown and remembered in numSkinReward; GetSkin adds it
// to the player's skins. The timer then brings in the get button, and TurnOnBtnNoThank arms the
// refusal button after a further wait.
void BlindBoxPanel::GetSkinReward() {
  std::vector<int32_t> left;
  const std::vector<int32_t>& owned = GlobalData::ListSkin();
  for (int32_t id = 0; id < BlindBoxPreview::kSkins; ++id) {
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) left.push_back(id);
  }
  if (!left.empty()) {
    numSkinReward = Ez::GetRandom(left);
    if (BlindBox* box = blindBox.Get()) box->SetSkin(numSkinReward);
    engine::log::Info("meta", "blind box: skin {} drawn", numSkinReward);
  }
  engine::Handle<BlindBoxPanel> self(this);
  Timers().Set(kGetSkinKey, kGetSkinAfter, [self] {
    if (BlindBoxPanel* p = self.Get()) p->TurnOnBtnNoThank();
  });
}

void BlindBoxPanel::TurnOnBtnNoThank() {
  if (engine::Node* b = NodeOf(btnGetSkin)) {
    GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*b));
    engine::tween::Scale(*b, engine::Vec3(1), kButtonGrow).SetEase(engine::Ease::OutBack);
  }
  // One group of the panel's own, re-armed for every box: a group made here would either die
  // with this call (and never fire) or never be freed.
  engine::Handle<BlindBoxPanel> self(this);
  Timers().Set(kTurnOnKey, kNoThanksAfter, [self] {
    if (BlindBoxPanel* p = self.Get()) SetShown(p->btnNoThanks, true);
  });
}

void BlindBoxPanel::BtnGetSkin_OnClick() {
  AdsController* ads = AdsController::instance.Get();
  if (ads == nullptr) {
    engine::log::Warn("meta", "no ad controller: the blind box's skin cannot be paid for");
    return;
  }
  // The video's result comes back through a callback, and the panel may be gone by then.
  engine::Handle<BlindBoxPanel> self(this);
  ads->ShowRewardedVideo(
      [self](bool granted) {
        if (BlindBoxPanel* p = self.Get()) p->GetSkin(granted);
      },
      {}, kPlacement);
}

void BlindBoxPanel::GetSkin(bool granted) {
  // Without a reward nothing changes, so the offer stays on screen and can be taken again.
  if (!granted) return;
  // The skin is added and selected before the event goes out, so listeners that read GlobalData
  // find the new choice.
  GlobalData::AddSkin(numSkinReward);
  GlobalData::SetSkinSelected(numSkinReward);
  ManagerEvent::RaiseEvent(EventCMD::EVENT_CHANGE_SKIN, EventArg(numSkinReward));
  SetShown(nNewSkin, false);
  SetShown(nUnlock, true);
  SetShown(btnNoThanks, false);
  // A refusal button still waiting on its timer would otherwise appear over the unlocked skin.
  Timers().Stop(kTurnOnKey);
  if (engine::Node* b = NodeOf(btnGetSkin)) {
    // The button may still be growing, and that tween would undo the zero scale.
    GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*b));
    b->SetLocalScale(engine::Vec3(0));
  }
  engine::log::Info("meta", "blind box: skin {} granted", numSkinReward);
  norvo::NAdLog(norvo::AdType::Reward, kPlacement, CurrentLevel()).Send();
}

// Shared by the continue button of the progress view and the refusal button. The panel closes
// without waiting for the ad, whose callback only sends the log entry.
void BlindBoxPanel::ClosePanel() {
  if (AdsController* ads = AdsController::instance.Get()) {
    ads->ShowInterAd([](bool) { norvo::NAdLog(norvo::AdType::Interstitial, kPlacement, CurrentLevel()).Send(); },
                     kPlacement, false);
  }
  BtnContinue_OnClick();
  if (engine::Node* b = NodeOf(btnGetSkin)) {
    GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*b));
    b->SetLocalScale(engine::Vec3(0));
  }
  GlobalData::isShowPopUp = false;
}

void BlindBoxPanel::BtnContinue_OnClick() {
  // Set before the buttons are hidden, and kept until the closing tween completes, so OnFrame does
  // not show them again.
  isHide = true;
  SetShown(btnContinueProgress, false);
  SetShown(btnContinueUnlock, false);
  Hide();
}

void BlindBoxPanel::Hide() {
  SetShown(imgBG, false);
  if (AdsController* ads = AdsController::instance.Get()) ads->ShowBannerAd();
  SetShown(btnNoThanks, false);
  // The draw's pending buttons belong to this box only.
  Timers().Stop(kGetSkinKey);
  Timers().Stop(kTurnOnKey);
  // The pop-up flag is released at once, not after the shrink. With isOpen cleared too,
  // OnDestroyed leaves the flag alone from here on.
  GlobalData::isShowPopUp = false;
  isOpen = false;
  engine::Handle<BlindBoxPanel> self(this);
  // Contents are put back only after the panel has shrunk, so the player does not see them switch.
  // Clearing isSetValue stops OnFrame, and clearing isHide lets the next opening show its buttons.
  auto closed = [self] {
    BlindBoxPanel* p = self.Get();
    if (p == nullptr) return;
    SetShown(p->nBlindBox, true);
    SetShown(p->nNewSkin, false);
    SetShown(p->nUnlock, false);
    p->isSetValue = false;
    p->isHide = false;
    if (BlindBox* box = p->blindBox.Get()) box->ResetBlindBox();
    SetShown(p->camPreview, false);
  };
  engine::Node* visual = nVisual.Get();
  if (visual == nullptr) {
    closed();
    return;
  }
  GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(*visual));
  engine::tween::Scale(*visual, engine::Vec3(0), kCloseTime).SetEase(engine::Ease::InBack).OnComplete(closed);
}

}  // namespace Lumo
