// DoorControl: the button beside the door, the swing and the player's opening move.
#include "game/level/doors/DoorControl.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/input/EasyTouch.h"
#include "framework/sound/ManagerSound.h"
#include "game/player/ControlCenter.h"
#include "game/player/DesktopControls.h"
#include "game/unit/Unit.h"
#include "game/unit/UnitAnimation.h"

namespace Lumo {

// Opens a door from an on-screen button or the E key while the player stands in the trigger.
// Entering stores an OpenDoor action on the button, and E goes through that same button's Click,
// so both ways meet in OpenDoor. It starts the swing and holds the player's controls for a short
// move. Once isOpen is set, neither the trigger nor the key touches the button again.
EasyButton* DoorControl::Button() const {
  engine::Node* n = btnOpenDoor.Get();
  return n != nullptr ? n->GetComponent<EasyButton>() : nullptr;
}

void DoorControl::ShowButton(bool on) {
  if (engine::Node* n = btnOpenDoor.Get()) n->SetActive(on);
}

void DoorControl::OnTriggerBegin(engine::Collider& other) {
  // Enter is called before isOpen is looked at, so the volume hears of each collider even when the
  // door already stands open.
  if (!playerInside.Enter(other) || isOpen) return;
  engine::Node* player = PlayerVolume::PlayerOf(other);
  if (EasyButton* b = Button()) {
    // The action stays on the button after this call, so it holds a handle and does nothing if the
    // door is gone by then.
    engine::Handle<DoorControl> self(this);
    b->act = [self] {
      if (DoorControl* d = self.Get()) d->OpenDoor();
    };
  }
  ShowButton(true);
  unit = player->GetComponent<Unit>();
  // After the button shows, so the first-time hint can point at it.
  if (!GlobalData::FirstOpenDoor()) ManagerEvent::RaiseEvent(EventCMD::EVENT_FIRST_OPEN_DOOR);
}

void DoorControl::OnTriggerEnd(engine::Collider& other) {
  if (playerInside.Exit(other) && !isOpen) ShowButton(false);
}

void DoorControl::OnFrame() {
  EasyButton* b = Button();
  if (isOpen || b == nullptr || !playerInside.PlayerInside() || !b->GetNode().ActiveInHierarchy()) return;
  engine::World& world = GetWorld();
  if (engine::Input::Of(world).GetKeyDown(engine::Key::E) && KeyboardFree(world) && WidgetReachable(world, b)) b->Click();
}

void DoorControl::OpenDoor() {
  if (isOpen) return;
  ShowButton(false);
  if (EasyButton* b = Button()) b->act = {};
  if (engine::Node* leaf = door.Get()) {
    swing.Kill();
    // The yaw is a target, not a step: with pos at 90 the leaf ends at 90 local degrees whatever
    // its yaw was.
    swing = engine::tween::LocalRotate(*leaf, {0.0f, pos, 0.0f}, SwingTime).SetEase(engine::Ease::Linear);
  }
  if (Unit* u = unit.Get()) {
    if (auto* center = u->GetComponent<ControlCenter>()) {
      center->SetControlType(ControlType::DOING);
      if (UnitAnimation* ua = u->UnitAnim(); ua != nullptr && ua->Anim() != nullptr) ua->Anim()->Play("Open_Door");
      engine::Handle<ControlCenter> c(center);
      // The hold lasts 0.5 s against a swing of 1 s, so the player can move again while the leaf
      // is still turning.
      if (doneTimers == nullptr) doneTimers = std::make_unique<ManagerTimer>(false);
      // A player who died meanwhile stays dead: the move only gives back what it took.
      doneTimers->Set(DONE, MoveTime, [c] {
        ControlCenter* cc = c.Get();
        if (cc != nullptr && cc->GetControlType() == ControlType::DOING) cc->SetControlType(ControlType::RUN);
      });
    }
  }
  isOpen = true;
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aNormalDoorOpen.empty()) ManagerSound::PlaySound(s->aNormalDoorOpen);
  if (engine::Node* tut = nTut.Get(); tut != nullptr && tut->ActiveSelf()) tut->SetActive(false);
  // The flag is set by opening, not by walking up, so the hint event comes back at each approach
  // until a door has been opened.
  if (!GlobalData::FirstOpenDoor()) {
    GlobalData::SetFirstOpenDoor(true);
    ManagerEvent::RaiseEvent(EventCMD::EVENT_DONE_TUTORIAL);
  }
}

}  // namespace Lumo
