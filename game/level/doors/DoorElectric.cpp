// DoorElectric and DoorElectricWithSpider: open, shut again, the guard.
#include "game/level/doors/DoorElectric.h"

#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"

namespace Lumo {

// Slides two panels apart for a charged hand and shuts them by timer. OpenDoor does the opening in
// one call and then arms the timer that runs Close; OnOpened and OnClosing let the guard's class
// move along with both.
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
  if (!panels.Captured()) panels.Capture(nDoor.Get(), nDoor2.Get());
  panels.Open(valueMove, timeOpen);
  OnOpened();
  DoneOpenDoor();
  engine::Handle<DoorElectric> self(this);
  // The time counts from the start of the slide: with timeOpen 1 and closeTime 3 the panels stand
  // fully apart for about 2 s.
  managerTimer->Set(DOING, closeTime, [self] {
    if (DoorElectric* d = self.Get()) d->Close();
  });
}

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
    move = engine::tween::LocalMove(*s, localSpiderPos + engine::Vec3(0, Rise, 0), timeOpen);
  }
}

void DoorElectricWithSpider::OnClosing() {
  if (engine::Node* s = spider.Get()) {
    move.Kill();
    move = engine::tween::LocalMove(*s, localSpiderPos, closeTime);
  }
}

}  // namespace Lumo
