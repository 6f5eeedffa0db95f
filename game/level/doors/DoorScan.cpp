// DoorScan: the scan, the slide and the glow.
#include "game/level/doors/DoorScan.h"

#include "engine/render/Material.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"

namespace Lumo {

// Runs a timer of timeOpen seconds as the scan, then slides the panels apart and calls
// DoneOpenDoor. The timer's progress callback drives the "_Scan" glow, and its end sets the glow
// to 1 until a second timer puts it out.
void DoorScan::OnStart() {
  Door::OnStart();
  panels.Capture(nDoor.Get(), nDoor2.Get());
}

void DoorScan::OpenDoor() {
  if (!GlobalData::FirstScan()) {
    ManagerEvent::RaiseEvent(EventCMD::EVENT_DONE_TUTORIAL);
    GlobalData::SetFirstScan(true);
  }
  opening = true;
  engine::Handle<DoorScan> self(this);
  managerTimer->Set(
      DOING, timeOpen,
      [self] {
        DoorScan* d = self.Get();
        if (d == nullptr) return;
        Door::PlayElecDoorOpen();
        if (!d->panels.Captured()) d->panels.Capture(d->nDoor.Get(), d->nDoor2.Get());
        d->panels.Open(d->valueMove, d->timeOpen);
        if (engine::Material* m = d->matScan.Get()) {
          m->SetFloat("_Scan", 1);
          d->managerTimer->Set(CLOSE, GlowTime, [self] {
            if (DoorScan* e = self.Get(); e != nullptr && e->matScan.Get() != nullptr) e->matScan->SetFloat("_Scan", 0);
          });
        }
        d->DoneOpenDoor();
      },
      [self](float remaining, float total) {
        DoorScan* d = self.Get();
        if (d == nullptr || d->matScan.Get() == nullptr) return;
        // With a timeOpen of 2 and 0.5 s left the glow is 0.25; a total of zero gives 0 instead of
        // a division by zero.
        d->matScan->SetFloat("_Scan", total > 0 ? remaining / total : 0.0f);
      });
}

}  // namespace Lumo
