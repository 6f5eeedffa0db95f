// The menus' shared helpers: showing referenced objects and the index arithmetic (their buttons
// click through framework/sound/ClickButton.h).
#pragma once

#include "engine/core/Object.h"
#include "framework/input/EasyTouch.h"
#include "framework/sound/ClickButton.h"

namespace Lumo {

/// Shows or hides the node of a referenced object, when it exists.
template <class T>
void SetShown(const engine::Handle<T>& h, bool shown) {
  if (T* t = h.Get()) {
    if constexpr (std::is_same_v<T, engine::Node>) {
      t->SetActive(shown);
    } else {
      t->GetNode().SetActive(shown);
    }
  }
}

/// Whole percent of a fraction, halves to the even neighbour (0.125 → 12, 0.375 → 38).
int RoundHalfEven(double value);

/// `id` wrapped into 0 .. count - 1 (−1 with 16 gives 15); 0 for an empty list.
int WrapIndex(int id, int count);

}  // namespace Lumo
