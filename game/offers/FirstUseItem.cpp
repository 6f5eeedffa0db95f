// FirstUseItem: badges from the stored flags, and the hand moved onto a button.
#include "game/offers/FirstUseItem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"

namespace Lumo {
namespace {

// Keeps the shield and shoes badges in step with stored flags and moves one tutorial hand between
// two buttons. Start sets the badges once, then registers for four events: one repeats the badge
// update, two place the hand through PointAt, and the last hides it. Empty image handles are
// skipped.
void Show(const engine::Handle<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->GetNode().SetActive(shown);
}

}  // namespace

void FirstUseItem::OnStart() {
  // A button set in the scene wins over the search by name. If neither gives one, the handle stays
  // empty and PointAt logs the skipped hint.
  if (btnOpenDoor.Get() == nullptr) {
    if (engine::Node* door = GetWorld().FindNode("BtnOpenDoor")) btnOpenDoor = door->GetComponent<engine::UiRect>();
  }
  // The badges must be right before the first event comes, so they are set here by a direct call;
  // SetUp ignores its argument.
  SetUp({});
  ManagerEvent::RegEvent(EventCMD::EVENT_FIRST_USE_ITEM, EventCallback::Of(this, &FirstUseItem::SetUp));
  ManagerEvent::RegEvent(EventCMD::EVENT_FIRST_OPEN_DOOR, EventCallback::Of(this, &FirstUseItem::SetUpDoor));
  ManagerEvent::RegEvent(EventCMD::EVENT_FIRST_SCAN, EventCallback::Of(this, &FirstUseItem::SetUpScan));
  ManagerEvent::RegEvent(EventCMD::EVENT_DONE_TUTORIAL, EventCallback::Of(this, &FirstUseItem::OnDoneTut));
}

void FirstUseItem::OnDestroyed() {
  ManagerEvent::RemoveEvent(EventCMD::EVENT_FIRST_USE_ITEM, EventCallback::Of(this, &FirstUseItem::SetUp));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_FIRST_OPEN_DOOR, EventCallback::Of(this, &FirstUseItem::SetUpDoor));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_FIRST_SCAN, EventCallback::Of(this, &FirstUseItem::SetUpScan));
  ManagerEvent::RemoveEvent(EventCMD::EVENT_DONE_TUTORIAL, EventCallback::Of(this, &FirstUseItem::OnDoneTut));
}

void FirstUseItem::SetUp(const EventArg&) {
  // The two badges of a button are opposites: a false flag shows the free one and hides the ad
  // one, a true flag the reverse.
  const bool shieldSpent = GlobalData::FirstShield();
  const bool shoesSpent = GlobalData::FirstShoes();
  Show(imgAdsShield, shieldSpent);
  Show(imgFreeShield, !shieldSpent);
  Show(imgAdsShoes, shoesSpent);
  Show(imgFreeShoes, !shoesSpent);
}

void FirstUseItem::SetUpDoor(const EventArg&) { PointAt(btnOpenDoor.Get(), "door"); }

void FirstUseItem::SetUpScan(const EventArg&) { PointAt(btnScan.Get(), "scan"); }

void FirstUseItem::OnDoneTut(const EventArg&) {
  if (engine::UiRect* hand = tutHand.Get()) hand->GetNode().SetActive(false);
}

void FirstUseItem::PointAt(engine::UiRect* anchor, const char* what) {
  engine::UiRect* hand = tutHand.Get();
  if (hand == nullptr) return;
  // This test comes before the hand is shown, so a missing button leaves the hand as it was.
  if (anchor == nullptr) {
    engine::log::Warn("offers", "the {} hint has no {} button to point at; it is skipped", what, what);
    return;
  }
  engine::UiSystem& ui = engine::UiSystem::Of(GetWorld());
  hand->GetNode().SetActive(true);
  // The layout runs before the button's rectangle is read, so the hand lands on the centre of its
  // current place.
  ui.Layout();
  hand->SetCanvasPivot(anchor->CanvasRect().Center());
}

}  // namespace Lumo
