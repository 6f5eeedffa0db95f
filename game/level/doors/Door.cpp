// Door: opening by hand, and the hand icon near a closed door.
#include "game/level/doors/Door.h"

#include "engine/physics/Collider.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "game/hands/ControlHand.h"

namespace Lumo {

// The base class takes the hand first, then OpenDoor decides what it does. OpenDoor is virtual, so
// a door such as ClawElectric changes only that step.
void Door::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  OpenDoor();
}

void Door::OpenDoor() {
  if (engine::Node* n = nDoor.Get()) n->SetActive(false);
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aNormalDoorOpen.empty()) ManagerSound::PlaySound(s->aNormalDoorOpen);
  DoneOpenDoor();
}

// Ends the opening for good: `isOpen` makes both trigger handlers ignore the player from here on.
// The icon therefore has to be hidden here, because OnPlayerLeave will not run for an open door.
void Door::DoneOpenDoor() {
  opening = false;
  isOpen = true;
  if (engine::Node* icon = nIconHand.Get()) icon->SetActive(false);
  if (engine::Collider* col = colDoor.Get()) col->SetEnabled(false);
  DoneInteractive();
}

void Door::PlayElecDoorOpen() {
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aElecDoorOpen.empty()) ManagerSound::PlaySound(s->aElecDoorOpen);
}

// No hand counts as not charged.
bool Door::HandCharged() const {
  const ControlHand* c = controlHand.Get();
  return c != nullptr && c->IsCharged();
}

void Door::OnPlayerEnter() {
  // Raised on each entry for as long as FirstScan() is false.
  if (!GlobalData::FirstScan()) ManagerEvent::RaiseEvent(EventCMD::EVENT_FIRST_SCAN);
  if (engine::Node* icon = nIconHand.Get()) icon->SetActive(true);
}

void Door::OnPlayerLeave() {
  if (engine::Node* icon = nIconHand.Get()) icon->SetActive(false);
}

void Door::OnTriggerBegin(engine::Collider& other) {
  // Enter is called before `isOpen` is tested, so the volume keeps track of the player even at an
  // open door; swapping the two would skip that. OnTriggerEnd keeps the same order.
  if (playerInside.Enter(other) && !isOpen) OnPlayerEnter();
}

void Door::OnTriggerEnd(engine::Collider& other) {
  if (playerInside.Exit(other) && !isOpen) OnPlayerLeave();
}

}  // namespace Lumo
