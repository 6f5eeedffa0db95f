// The push, scan and powered doors.
#include "game/level/doors/HandDoors.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/tween/TransformTweens.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ManagerSound.h"
#include "game/hands/IronStair.h"

namespace Lumo {

namespace {
// Holds the doors that react to a hand, each through its own OpenDoor. The push door is done at
// once, the scan door after a timer, and the electric door opens only for a charged hand and sets
// a timer to shut itself. The claw merely starts its animation, whose event later moves the box
// over and frees the stair. Sliding is left to Panels, which needs the closed positions captured
// before the first slide.
void PlayElecDoorOpen() {
  ManagerSound* s = ManagerSound::Instance.Get();
  if (s != nullptr && !s->aElecDoorOpen.empty()) ManagerSound::PlaySound(s->aElecDoorOpen);
}
}  // namespace

void DoorPush::OpenDoor() {
  if (engine::Node* red = btnRed.Get()) red->SetActive(false);
  if (engine::Node* green = btnGreen.Get()) green->SetActive(true);
  if (engine::Node* door = nDoor.Get()) {
    rise.Kill();
    // The target is worked out from where the door is now: a door at local height 1 with valueMove
    // 3 rises to 4.
    rise = engine::tween::LocalMove(*door, door->LocalPosition() + engine::Vec3(0, valueMove, 0), timeOpen);
  }
  PlayElecDoorOpen();
  DoneOpenDoor();
}

void DoorScan::OnStart() {
  Door::OnStart();
  panels.Capture(nDoor.Get(), nDoor2.Get());
}

void DoorScan::OpenDoor() {
  if (!GlobalData::FirstScan()) {
    ManagerEvent::RaiseEvent(EventCMD::EVENT_DONE_TUTORIAL);
    GlobalData::SetFirstScan(true);
  }
  // Set before the timer starts, so IsBusy turns other hands away for the whole scan.
  opening = true;
  engine::Handle<DoorScan> self(this);
  managerTimer->Set(
      DOING, timeOpen,
      [self] {
        DoorScan* d = self.Get();
        if (d == nullptr) return;
        PlayElecDoorOpen();
        if (!d->panels.Captured()) d->panels.Capture(d->nDoor.Get(), d->nDoor2.Get());
        d->panels.Open(d->valueMove, d->timeOpen);
        if (engine::Material* m = d->matScan.Get()) {
          m->SetFloat("_Scan", 1);
          // This timer has its own key beside DOING, whose callback is still running here. The
          // glow stays lit for 5 s after the scan.
          d->managerTimer->Set(CLOSE, GlowTime, [self] {
            if (DoorScan* e = self.Get(); e != nullptr && e->matScan.Get() != nullptr) e->matScan->SetFloat("_Scan", 0);
          });
        }
        d->DoneOpenDoor();
      },
      [self](float remaining, float total) {
        DoorScan* d = self.Get();
        if (d == nullptr || d->matScan.Get() == nullptr) return;
        d->matScan->SetFloat("_Scan", total > 0 ? remaining / total : 0.0f);
      });
}

void DoorElectric::OnStart() {
  Door::OnStart();
  panels.Capture(nDoor.Get(), nDoor2.Get());
  oldPosDoor1 = panels.ClosedFirst();
  oldPosDoor2 = panels.ClosedSecond();
}

void DoorElectric::OpenDoor() {
  if (!HandCharged()) {
    DoneInteractive();
    return;
  }
  PlayElecDoorOpen();
  // If OnStart has not captured the panels yet, they are still shut at this point, so their
  // present positions are the closed ones.
  if (!panels.Captured()) panels.Capture(nDoor.Get(), nDoor2.Get());
  panels.Open(valueMove, timeOpen);
  OnOpened();
  DoneOpenDoor();
  engine::Handle<DoorElectric> self(this);
  managerTimer->Set(DOING, closeTime, [self] {
    if (DoorElectric* d = self.Get()) d->Close();
  });
}

// The collider and isOpen change as the slide begins, not when it ends: the way is blocked at
// once, and a new charged hand can open the door while the panels are still closing.
void DoorElectric::Close() {
  panels.Close(timeOpen);
  OnClosing();
  if (engine::Collider* col = colDoor.Get()) col->SetEnabled(true);
  isOpen = false;
}

void DoorElectricWithSpider::OnStart() {
  DoorElectric::OnStart();
  if (engine::Node* s = spider.Get()) localSpiderPos = s->LocalPosition();
}

void DoorElectricWithSpider::OnOpened() {
  if (engine::Node* s = spider.Get()) {
    move.Kill();
    // Measured from the stored rest position, so a guard caught halfway down still rises to the
    // same height.
    move = engine::tween::LocalMove(*s, localSpiderPos + engine::Vec3(0, Rise, 0), timeOpen);
  }
}

void DoorElectricWithSpider::OnClosing() {
  if (engine::Node* s = spider.Get()) {
    move.Kill();
    move = engine::tween::LocalMove(*s, localSpiderPos, closeTime);
  }
}

void ClawElectric::OnStart() {
  DoorElectric::OnStart();
  if (engine::Animator* a = anim.Get()) {
    // The animator stays off until a charged hand arrives; otherwise the clip could reach its
    // event and free the stair unpowered.
    a->SetEnabled(false);
    engine::Handle<ClawElectric> self(this);
    engine::AnimationEvents::On(a->GetNode()).Register(GapEvent, *this, [self] {
      if (ClawElectric* c = self.Get()) c->DoneGap();
    });
  }
}

void ClawElectric::OnDestroyed() {
  if (engine::Animator* a = anim.Get()) {
    if (auto* events = a->GetNode().GetComponent<engine::AnimationEvents>()) events->Unregister(*this);
  }
  DoorElectric::OnDestroyed();
}

// The base OpenDoor is not called, so no panel slides, no closing timer starts and isOpen is left
// alone. An uncharged hand skips straight to DoneInteractive.
void ClawElectric::OpenDoor() {
  if (HandCharged()) {
    if (engine::Animator* a = anim.Get()) a->SetEnabled(true);
    if (engine::Node* icon = iconElecHand.Get()) icon->SetActive(false);
  }
  DoneInteractive();
}

void ClawElectric::DoneGap() {
  // A clip that fires its event again must not repeat the hand-over.
  if (isDone) return;
  isDone = true;
  if (engine::Node* icon = iconHand.Get()) icon->SetActive(true);
  engine::Node* b = box.Get();
  engine::Node* p = point.Get();
  if (b != nullptr && p != nullptr) b->SetParent(p, true);
  if (IronStair* stair = doorCol.Get()) stair->canMove = true;
}

}  // namespace Lumo
