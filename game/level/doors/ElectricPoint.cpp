// ElectricPoint: the charge.
#include "game/level/doors/ElectricPoint.h"

#include "game/hands/ControlHand.h"

namespace Lumo {

// Gives a charge of electricTime seconds to a ControlHandR only, then calls DoneInteractive for
// whichever hand came.
void ElectricPoint::OnInteractive(ControlHand& c) {
  HandInteractive::OnInteractive(c);
  if (auto* right = dynamic_cast<ControlHandR*>(&c)) right->OnElectric(electricTime);
  DoneInteractive();
}

}  // namespace Lumo
