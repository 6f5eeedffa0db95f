// BuffPopup: the slides, the freeze, and the ad request of a claim.
#include "game/offers/BuffPopup.h"

#include <any>

#include "game/offers/BuffAds.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "framework/core/ManagerEvent.h"
#include "framework/sound/ClickButton.h"

namespace Lumo {

// Runs a popup that freezes the game while it is open. Init wires the buttons, sets the time scale
// to 0 and slides the content in; Hide slides it out and only then closes the popup and restores
// time. Both slides kill the content's running tween first and start from a fixed position.
void BuffPopup::Init() {
  if (WireCloseButtons()) WireClaim();
  engine::Node& node = GetNode();
  node.SetLocalScale(engine::Vec3(1));
  node.SetActive(true);
  engine::World& world = GetWorld();
  world.SetTimeScale(0);
  engine::UiRect* content = nContent.Get();
  if (content == nullptr) return;
  world.GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(content->GetNode()));
  content->SetAnchoredPosition({OutX, 0});
  engine::tween::AnchorPosX(*content, InX, SlideTime).SetEase(engine::Ease::Linear).SetRealTime();
}

void BuffPopup::WireClaim() {
  engine::Button* b = ClaimButton();
  if (b == nullptr) return;
  engine::Handle<BuffPopup> self(this);
  b->onClick.Add([self] {
    PlayClick();
    if (BuffPopup* p = self.Get()) p->Claim();
  });
}

void BuffPopup::Hide() {
  engine::Handle<BuffPopup> self(this);
  auto closed = [self] {
    BuffPopup* p = self.Get();
    if (p == nullptr) return;
    // Fetched before the event, so restoring time does not need the popup after the listeners have
    // run.
    engine::World& world = p->GetWorld();
    p->GetNode().SetActive(false);
    // std::any matches exact types, so listeners must read a Popup*, not a BuffPopup*.
    ManagerEvent::RaiseEvent(EventCMD::EVENT_POPUP_CLOSE, std::any(static_cast<Popup*>(p)));
    world.SetTimeScale(1);
  };
  engine::UiRect* content = nContent.Get();
  // Without content there is no slide to wait for, so the close runs at once.
  if (content == nullptr) {
    closed();
    return;
  }
  GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(content->GetNode()));
  content->SetAnchoredPosition({InX, 0});
  engine::tween::AnchorPosX(*content, OutX, SlideTime).SetEase(engine::Ease::Linear).SetRealTime().OnComplete(closed);
}

void BuffPopup::AskRewardOf(const char* placement, std::function<void(bool)> answer) {
  AskBuffAd(placement, std::move(answer));
}

}  // namespace Lumo
