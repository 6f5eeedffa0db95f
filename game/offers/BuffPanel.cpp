// BuffPanel: in on a grant, away on its claim button.
#include "game/offers/BuffPanel.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "framework/core/ManagerEvent.h"

namespace Lumo {

// Shows a notice when either of two events arrives and puts it away on the claim button. Start
// wires the buttons through handles, so a click after the panel is gone does nothing, and
// registers for the events. Showing and hiding both scale the panel's own node, so each first
// kills the tweens on that node; otherwise a quick claim would leave two tweens pulling the scale
// in opposite directions.
void BuffPanel::OnStart() {
  engine::Handle<BuffPanel> self(this);
  if (EasyButton* b = btnClaimShield.Get()) {
    b->act = [self] {
      if (BuffPanel* p = self.Get()) p->ClaimShield();
    };
  }
  if (EasyButton* b = btnClaimJetPack.Get()) {
    b->act = [self] {
      if (BuffPanel* p = self.Get()) p->ClaimJetPack();
    };
  }
  ManagerEvent::RegEvent(EventCMD::EVENT_JET_PACK, EventCallback::Of(this, &BuffPanel::OnCheckJetPack));
  ManagerEvent::RegEvent(EventCMD::EVENT_CHECK_REVIVE, EventCallback::Of(this, &BuffPanel::OnCheckRevive));
}

// The callbacks are built from this panel, so each registration made in OnStart needs its matching
// removal here.
void BuffPanel::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_JET_PACK, EventCallback::Of(this, &BuffPanel::OnCheckJetPack));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_CHECK_REVIVE, EventCallback::Of(this, &BuffPanel::OnCheckRevive));
}

void BuffPanel::OnCheckJetPack(const EventArg&) { ShowShield(); }

void BuffPanel::OnCheckRevive(const EventArg&) { ShowShield(); }

void BuffPanel::ShowShield() {
  if (engine::Node* n = nShield.Get()) n->SetActive(true);
  engine::Node& node = GetNode();
  GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(node));
  engine::tween::Scale(node, engine::Vec3(1), ScaleTime).SetEase(engine::Ease::InOutBack);
}

void BuffPanel::ClaimShield() { Hide(); }

void BuffPanel::ClaimJetPack() {}

void BuffPanel::Hide() {
  if (engine::Node* n = nShield.Get()) n->SetActive(false);
  if (engine::Node* n = nJetPack.Get()) n->SetActive(false);
  engine::Node& node = GetNode();
  GetWorld().GetSystem<engine::TweenSystem>().KillTarget(engine::TweenTarget(node));
  // Real time lets the panel shrink even while the time scale is 0.
  engine::tween::Scale(node, engine::Vec3(0), ScaleTime).SetEase(engine::Ease::InBack).SetRealTime();
}

}  // namespace Lumo
