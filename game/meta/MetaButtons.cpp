// The menus' index helpers.
#include "game/meta/MetaButtons.h"

#include <cmath>

#include "framework/sound/ManagerSound.h"

namespace Lumo {

// nearbyint follows the current rounding mode; halves go to even under the default one.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int WrapIndex(int id, int count) {
  if (count <= 0) return 0;
  const int r = id % count;
  // The remainder takes the sign of id: -17 with 16 leaves -1, which becomes 15.
  return r < 0 ? r + count : r;
}

}  // namespace Lumo
