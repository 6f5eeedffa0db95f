// Door: opening by hand, and the hand icon near a closed door.
#include "game/level/doors/Door.h"

#include "engine/physics/Collider.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/hands/ControlHand.h"

namespace Lumo {

namespace {
bool OfPlayer(const engine::Collider& c) {
  const engine::Node* parent = c.GetNode().Parent();
  return parent != nullptr && parent->CompareTag("Player");
}
}  // namespace

void Door::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  OpenDoor();
}

void Door::OpenDoor() {
  if (engine::Node* n = nDoor.Get()) n->SetActive(false);
  DoneOpenDoor();
}

void Door::DoneOpenDoor() {
  opening = false;
  isOpen = true;
  if (engine::Node* icon = nIconHand.Get()) icon->SetActive(false);
  if (engine::Collider* col = colDoor.Get()) col->SetEnabled(false);
  DoneInteractive();
}

bool Door::HandCharged() const {
  const ControlHand* c = controlHand.Get();
  return c != nullptr && c->IsCharged();
}

void Door::OnPlayerEnter() {
  if (!GlobalData::FirstScan()) ManagerEvent::RaiseEvent(EventCMD::EVENT_FIRST_SCAN);
  if (engine::Node* icon = nIconHand.Get()) icon->SetActive(true);
}

void Door::OnPlayerLeave() {
  if (engine::Node* icon = nIconHand.Get()) icon->SetActive(false);
}

void Door::OnTriggerBegin(engine::Collider& other) {
  if (!OfPlayer(other)) return;
  const bool first = playerInside.empty();
  playerInside.insert(other.Id());
  if (first && !isOpen) OnPlayerEnter();
}

void Door::OnTriggerEnd(engine::Collider& other) {
  if (!OfPlayer(other) || playerInside.erase(other.Id()) == 0) return;
  if (playerInside.empty() && !isOpen) OnPlayerLeave();
}

}  // namespace Lumo
